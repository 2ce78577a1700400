/*
 * Draws a box with an optional tick and title, and toggles the value on a completed left click.
 * The press opens an edit gesture and the release sets the value, reports it and closes the
 * gesture, so a listener sees begin, change and end in that order. Whether the box is ticked
 * follows from the control's value alone.
 */
#include "gui/ccheckbox.h"

#include "gui/cdrawcontext.h"

#include <algorithm>

namespace VSTGUI {

CCheckBox::CCheckBox (const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr title, CBitmap* bitmap,
                      int32_t style)
: CControl (size, listener, tag, bitmap),
  title (title ? title : ""),
  font (kSystemFont),
  style (style)
{}

void CCheckBox::setFont (CFontDesc* newFont)
{
	if (newFont)
	{
		font = newFont;
		invalid ();
	}
}

CRect CCheckBox::getBoxRect () const
{
	// A 12 point font in a view 20 high gives a side of 14 and a gap of 3 above the box; a view 10
	// high limits the side to 10.
	const CCoord side = std::min (viewSize.getHeight (), std::max (8., font->getSize () + 2.));
	const CCoord top = viewSize.top + (viewSize.getHeight () - side) / 2.;
	return CRect (viewSize.left, top, viewSize.left + side, top + side).makeIntegral ();
}

void CCheckBox::draw (CDrawContext* context)
{
	const CRect box = getBoxRect ();
	context->setDrawMode (kAntiAliasing);
	context->setLineWidth (1.);
	context->setFillColor (boxFillColor);
	context->setFrameColor (boxFrameColor);
	context->drawRect (box, kDrawFilledAndStroked);
	if (getValueNormalized () > 0.5f)
	{
		// A tick drawn inside the box.
		const CCoord w = box.getWidth ();
		context->setFrameColor (checkMarkColor);
		context->setLineWidth (std::max (1.5, w / 7.));
		// drawLines takes its points in pairs, so the corner of the tick appears twice: as the end
		// of the first stroke and the start of the second.
		context->drawLines (
		    {CPoint (box.left + w * 0.2, box.top + w * 0.5), CPoint (box.left + w * 0.42, box.top + w * 0.75),
		     CPoint (box.left + w * 0.42, box.top + w * 0.75), CPoint (box.left + w * 0.8, box.top + w * 0.25)});
	}
	if (!title.empty ())
	{
		CRect textRect (viewSize);
		textRect.left = box.right + 4.;
		context->setFont (font);
		context->setFontColor (fontColor);
		context->drawString (title.c_str (), textRect, kLeftText, true);
	}
	setDirty (false);
}

CMouseEventResult CCheckBox::onMouseDown (CPoint&, const CButtonState& buttons)
{
	// Returning before beginEdit keeps other buttons, or the left one pressed together with
	// another, from opening a gesture.
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	beginEdit ();
	return kMouseEventHandled;
}

CMouseEventResult CCheckBox::onMouseUp (CPoint& where, const CButtonState&)
{
	// Releasing outside the box cancels the click.
	if (hitTest (where))
	{
		setValue (getValueNormalized () > 0.5f ? getMin () : getMax ());
		// setValue stores and redraws but does not call the listener, so the change has to be
		// reported separately.
		valueChanged ();
	}
	// This also runs for a cancelled click, because the press has already opened the gesture.
	endEdit ();
	return kMouseEventHandled;
}

} // namespace VSTGUI
