/*
 * Keeps a value from 0 to 1 and a handle rectangle in step. Outside updates come through setValue,
 * which derives the handle from the value and reports nothing. Track clicks and drags go the other
 * way: they place the handle, derive the value from it, store that through CControl::setValue and
 * then call report. The pointer position in lastX links a press to the moves that follow.
 */
#include "widgets/MiniSlider.h"

#include "gui/cdrawcontext.h"

#include <algorithm>
#include <cmath>

using namespace VSTGUI;

MiniSlider::MiniSlider (const CRect& size, IControlListener* listener, int32_t tag) : CControl (size, listener, tag)
{
	placeHandle (std::trunc (size.left));
}

// The distance the handle's left edge can cover: a view 106 wide gives 100. It is 0 when the view
// is just as wide as the handle, so the mouse methods test it before dividing.
double MiniSlider::travel () const
{
	return std::trunc (getWidth () - kHandleWidth);
}

void MiniSlider::placeHandle (double left)
{
	const CRect& size = getViewSize ();
	handleRect = CRect (left, size.top + 1, left + kHandleWidth, size.bottom - 1);
}

void MiniSlider::setValue (float newValue)
{
	// The negated test also refuses NaN, which fails both comparisons. Returning on an equal value
	// leaves the handle where a drag put it: 0.29 over 100 pixels would otherwise truncate to 28.
	if (!(newValue >= 0.f && newValue <= 1.f) || newValue == getValue ())
		return;
	CControl::setValue (newValue);
	placeHandle (std::trunc (std::trunc (getViewSize ().left) + newValue * travel ()));
	setDirty (true);
}

void MiniSlider::report ()
{
	// The settings page's sliders have no press-and-hold gesture of their own: each move is one edit.
	beginEdit ();
	valueChanged ();
	endEdit ();
	invalid ();
}

CMouseEventResult MiniSlider::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventHandled;
	const double left = std::trunc (getViewSize ().left);
	const double right = std::trunc (getViewSize ().right);
	if (buttons.getModifierState () == kControl)
	{
		CControl::setValue (getDefaultValue ());
		placeHandle (std::trunc (left + getValue () * travel ()));
		report ();
		return kMouseEventHandled;
	}
	lastX = where.x;
	if (handleRect.pointInside (where))
		return kMouseEventHandled; // dragging starts from the handle's place
	// Centres the handle on the pointer: with left at 10 and a width of 106, a press at 63 puts
	// the handle at 60 and the value at 50 / 100 = 0.5.
	const double place = std::clamp (std::trunc (where.x - kHandleWidth / 2.), left, right - kHandleWidth);
	placeHandle (place);
	CControl::setValue (travel () > 0. ? float ((place - left) / travel ()) : 0.f);
	report ();
	return kMouseEventHandled;
}

CMouseEventResult MiniSlider::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	if (!(buttons & kLButton))
		return kMouseEventNotHandled;
	const double left = std::trunc (getViewSize ().left);
	const double right = std::trunc (getViewSize ().right - kHandleWidth);
	const double place = std::clamp (where.x - lastX + handleRect.left, left, right);
	placeHandle (place);
	CControl::setValue (travel () > 0. ? float ((place - left) / travel ()) : 0.f);
	report ();
	// Holding lastX within the travel drops any overshoot. On that same slider a pointer pulled to
	// 200 is remembered as 110, so returning to 108 puts the handle at 108, not 18.
	lastX = std::clamp (where.x, left, right);
	return kMouseEventHandled;
}

CMouseEventResult MiniSlider::onMouseUp (CPoint&, const CButtonState&)
{
	return kMouseEventHandled;
}

void MiniSlider::draw (CDrawContext* context)
{
	const CRect& r = getViewSize ();
	context->setDrawMode (kAntiAliasing);
	auto roundRect = [context] (const CRect& rect, const CColor& color) {
		context->setFillColor (color);
		if (CGraphicsPath* path = context->createRoundRectGraphicsPath (rect, 2.))
		{
			context->drawGraphicsPath (path, CDrawContext::kPathFilled);
			path->forget ();
		}
	};
	CColor track = trackColor;
	track.alpha = uint8_t (255 * 0.25);
	roundRect (r, track);
	CRect inner (r);
	inner.inset (2, 2);
	roundRect (inner, innerColor);
	track.alpha = uint8_t (255 * 0.2);
	roundRect (inner, track);
	context->setFillColor (handleColor);
	context->drawRect (handleRect, kDrawFilled);
	// A black handle gets a darker grey outline than the other colours do, still light enough to
	// show against it.
	context->setFrameColor (handleColor == CColor (0, 0, 0, 255) ? CColor (82, 82, 82, 255)
	                                                             : CColor (127, 127, 127, 255));
	context->setLineWidth (1);
	context->drawRect (handleRect, kDrawStroked);
	setDirty (false);
}
