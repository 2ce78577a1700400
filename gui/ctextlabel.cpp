/*
 * Draws a label in layers: a bitmap, or else a filled and optionally framed rectangle, and then
 * the text on top. Changing the text or font asks for a redraw.
 */
#include "gui/ctextlabel.h"

#include "gui/cdrawcontext.h"

namespace VSTGUI {

// Made without a listener and with tag -1; null text becomes an empty string.
CTextLabel::CTextLabel (const CRect& size, UTF8StringPtr text, CBitmap* background, int32_t style)
: CControl (size, nullptr, -1, background),
  text (text ? text : ""),
  font (kNormalFont),
  style (style)
{}

void CTextLabel::setText (const std::string& newText)
{
	if (text != newText)
	{
		text = newText;
		invalid ();
	}
}

// Null is ignored and the font in use stays.
void CTextLabel::setFont (CFontDesc* newFont)
{
	if (newFont)
	{
		font = newFont;
		invalid ();
	}
}

void CTextLabel::draw (CDrawContext* context)
{
	// A bitmap replaces both fill and frame; without one, a transparent label draws only its text.
	if (auto* bitmap = getBackground ())
	{
		bitmap->draw (context, viewSize);
	}
	else if (!getTransparency ())
	{
		context->setFillColor (backColor);
		context->drawRect (viewSize, kDrawFilled);
		if (!(style & kNoFrame))
		{
			context->setFrameColor (frameColor);
			context->setLineWidth (1.);
			context->drawRect (viewSize, kDrawStroked);
		}
	}
	if (!text.empty ())
	{
		CRect textRect (viewSize);
		textRect.inset (textInset);
		context->setFont (font);
		context->setFontColor (fontColor);
		context->drawString (text.c_str (), textRect, horiAlign, true);
	}
	setDirty (false);
}

} // namespace VSTGUI
