// One line of text, centred, on an optional rounded background: the value read-outs and the
// step-value tooltip. The caller formats the text.
#pragma once

#include "gui/ccolor.h"
#include "gui/ccontrol.h"
#include "gui/cfontdesc.h"

#include <string>

class SimpleDisplay : public VSTGUI::CView
{
public:
	/** The control is accepted as the editor passes it, and not used. */
	explicit SimpleDisplay (const VSTGUI::CRect& size, VSTGUI::CControl* control = nullptr);

	/** Redraws when the text differs from the one shown. */
	void setText (const std::string& newText);
	const std::string& getText () const { return text; }
	void setFont (VSTGUI::CFontDesc* newFont) { font = newFont; }
	void setTextColor (const VSTGUI::CColor& color) { textColor = color; }
	void setFillColor (const VSTGUI::CColor& color) { fillColor = color; }
	void setAlignment (VSTGUI::CHoriTxtAlign align) { alignment = align; }

	/** The normalized value the text was made from; kept for the editor's idle pass. */
	float shownValue {-1.f};

	void draw (VSTGUI::CDrawContext* context) override;

private:
	std::string text;
	VSTGUI::SharedPointer<VSTGUI::CFontDesc> font;
	VSTGUI::CColor textColor {0, 0, 0, 255};
	VSTGUI::CColor fillColor {255, 255, 255, 0};
	VSTGUI::CHoriTxtAlign alignment {VSTGUI::kCenterText};
};
