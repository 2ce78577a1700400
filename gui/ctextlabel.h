// One line of text over a background colour or bitmap.
#pragma once

#include "gui/ccolor.h"
#include "gui/ccontrol.h"
#include "gui/cfontdesc.h"

#include <string>

namespace VSTGUI {

// Holds the text and its look, and leaves painting to draw. The setters for colours, alignment,
// inset and style ask for a redraw on every call, even when the value is the same, whereas setText
// compares first.
class CTextLabel : public CControl
{
public:
	enum Style
	{
		// A bit to be tested with a mask; when clear, the frame is drawn.
		kNoFrame = 1 << 0,
	};

	CTextLabel (const CRect& size, UTF8StringPtr text = nullptr, CBitmap* background = nullptr, int32_t style = 0);

	void setText (const std::string& newText);
	const std::string& getText () const { return text; }
	void setFont (CFontDesc* newFont);
	CFontDesc* getFont () const { return font; }
	void setFontColor (const CColor& color)
	{
		fontColor = color;
		invalid ();
	}
	const CColor& getFontColor () const { return fontColor; }
	void setBackColor (const CColor& color)
	{
		backColor = color;
		invalid ();
	}
	const CColor& getBackColor () const { return backColor; }
	void setFrameColor (const CColor& color)
	{
		frameColor = color;
		invalid ();
	}
	void setHoriAlign (CHoriTxtAlign align)
	{
		horiAlign = align;
		invalid ();
	}
	CHoriTxtAlign getHoriAlign () const { return horiAlign; }
	// Taken off on both sides: an inset of (5, 0) makes the text area 10 narrower.
	void setTextInset (const CPoint& inset)
	{
		textInset = inset;
		invalid ();
	}
	const CPoint& getTextInset () const { return textInset; }
	void setStyle (int32_t newStyle)
	{
		style = newStyle;
		invalid ();
	}
	int32_t getStyle () const { return style; }

	void draw (CDrawContext* context) override;

private:
	std::string text;
	SharedPointer<CFontDesc> font;
	CColor fontColor {kWhiteCColor};
	// Like the frame colour, used only when there is no bitmap and the label is not transparent.
	CColor backColor {kBlackCColor};
	CColor frameColor {kBlackCColor};
	CHoriTxtAlign horiAlign {kCenterText};
	CPoint textInset;
	int32_t style;
};

} // namespace VSTGUI
