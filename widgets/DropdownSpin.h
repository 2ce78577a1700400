// A compact selector: the current entry's text over a background bitmap, a triangle that marks it
// as a drop-down and two spin arrows at its right edge. The text area pops up the list of entries,
// the arrows and the wheel step to the neighbouring entry. Every change is reported as a whole
// edit gesture; the value is index / (entries - 1).
#pragma once

#include "gui/ccontrol.h"
#include "gui/cfontdesc.h"

#include <string>
#include <vector>

namespace VSTGUI {
class COptionMenu;
}

class DropdownSpin : public VSTGUI::CControl
{
public:
	static constexpr double kArrowWidth = 10.;

	DropdownSpin (const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag);

	void addItem (const std::string& text);
	int32_t getEntryCount () const { return int32_t (entries.size ()); }
	int32_t getIndex () const { return index; }
	const std::string& getCurrentText () const { return currentText; }
	void setDropdown (bool state) { dropdown = state; }
	void setFont (VSTGUI::CFontDesc* newFont) { font = newFont; }

	/** A display update, never reported: selects entry trunc(value x (entries - 1)). NaN, values
	    outside 0..1 and a list of fewer than two entries keep the current entry. */
	void setValue (float value) override;
	/** The pop-up list's choice. */
	void menuCallback (VSTGUI::COptionMenu* menu);

	void draw (VSTGUI::CDrawContext* context) override;
	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	bool onWheel (const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
	              const VSTGUI::CButtonState& buttons) override;

private:
	/** Selects entry newIndex as a user edit: reported to the listener inside a gesture. */
	void choose (int32_t newIndex);
	void showEntry (int32_t newIndex);
	void popupList ();

	std::vector<std::string> entries;
	std::string currentText;
	int32_t index {0};
	bool dropdown {true};
	VSTGUI::SharedPointer<VSTGUI::CFontDesc> font;
};
