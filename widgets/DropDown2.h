// A drop-down drawn by the plug-in: closed, the chosen entry in a rounded box with a triangle; a
// click folds the list out below the box (the view grows), a second click on a row chooses it and
// folds back. The wheel steps through the entries while closed. Choices are reported to the
// listener; the value is index / (entries - 1).
#pragma once

#include "gui/ccolor.h"
#include "gui/ccontrol.h"
#include "gui/cfontdesc.h"

#include <string>
#include <vector>

struct DropDownItem
{
	std::string name;
	int32_t id;
};

class DropDown2 : public VSTGUI::CControl
{
public:
	DropDown2 (const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag);

	/** Appends an entry; answers the new count. */
	int32_t addItem (const std::string& name, int32_t id);
	void removeAllItem ();
	int32_t getEntryCount () const { return int32_t (entries.size ()); }
	const DropDownItem* getCurrentItem () const { return getItem (selected); }
	const DropDownItem* getItem (int32_t index) const;
	std::string getItemName (int32_t index) const;
	int32_t getSelected () const { return selected; }
	bool isOpen () const { return open; }

	/** A display update, never reported: selects entry trunc(value x (entries - 1)). NaN and
	    values outside 0..1 are ignored. */
	void setValue (float value) override;
	void setValueByName (const std::string& name);
	void setValueById (int32_t id);

	VSTGUI::CColor backColor {0, 0, 0, 128};
	VSTGUI::CColor frameColor {127, 127, 127, 255};
	VSTGUI::CColor textColor {255, 166, 0, 255};
	VSTGUI::CColor arrowColor {255, 255, 255, 255};
	std::string emptyText {"Empty"};
	void setFont (VSTGUI::CFontDesc* newFont)
	{
		if (newFont)
			font = newFont;
	}

	void draw (VSTGUI::CDrawContext* context) override;
	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseMoved (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	bool onWheel (const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
	              const VSTGUI::CButtonState& buttons) override;

private:
	float valueOf (int32_t index) const;
	void select (int32_t index);
	void choose (int32_t index);
	void fold (int32_t y);
	void setHeight (double height);
	void drawRow (VSTGUI::CDrawContext* context, const VSTGUI::CRect& row, const std::string& text);

	std::vector<DropDownItem> entries;
	int32_t selected {0};
	bool open {false};
	int32_t closedHeight;
	int32_t hoverRow {0};
	int32_t listAlpha {176};
	VSTGUI::SharedPointer<VSTGUI::CFontDesc> font;
};
