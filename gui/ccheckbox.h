// A check box with a title: a click toggles the value between minimum and maximum.
#pragma once

#include "gui/ccolor.h"
#include "gui/ccontrol.h"
#include "gui/cfontdesc.h"

#include <string>

namespace VSTGUI {

// There is no separate checked flag: the inherited value counts as checked when it lies above the
// middle of its range. The members here hold only what the box looks like.
class CCheckBox : public CControl
{
public:
	// A null title is stored as an empty string, for which no text is drawn. The font starts as
	// kSystemFont.
	CCheckBox (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1, UTF8StringPtr title = nullptr,
	           CBitmap* bitmap = nullptr, int32_t style = 0);

	void setTitle (const std::string& newTitle)
	{
		title = newTitle;
		invalid ();
	}
	const std::string& getTitle () const { return title; }
	// A null font is ignored and the present one kept, so draw and getBoxRect can use the font
	// without a check.
	void setFont (CFontDesc* newFont);
	CFontDesc* getFont () const { return font; }
	void setFontColor (const CColor& color)
	{
		fontColor = color;
		invalid ();
	}
	const CColor& getFontColor () const { return fontColor; }
	void setCheckMarkColor (const CColor& color)
	{
		checkMarkColor = color;
		invalid ();
	}
	const CColor& getCheckMarkColor () const { return checkMarkColor; }
	void setBoxFillColor (const CColor& color)
	{
		boxFillColor = color;
		invalid ();
	}
	void setBoxFrameColor (const CColor& color)
	{
		boxFrameColor = color;
		invalid ();
	}
	int32_t getStyle () const { return style; }

	/** The square box, at the left edge and centred vertically. */
	CRect getBoxRect () const;

	void draw (CDrawContext* context) override;
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	// Acts on the release position: the value changes only if that still hits the control.
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;

private:
	std::string title;
	// Holds a reference of its own, so the font stays alive for as long as the box uses it.
	SharedPointer<CFontDesc> font;
	CColor fontColor {kWhiteCColor};
	CColor checkMarkColor {kRedCColor};
	CColor boxFillColor {kWhiteCColor};
	CColor boxFrameColor {kBlackCColor};
	int32_t style;
};

} // namespace VSTGUI
