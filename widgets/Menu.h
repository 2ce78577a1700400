// The plug-in's own pop-up list, drawn inside the editor window: rows of text, the row under the
// pointer highlighted; a left click hands the row to the owner's selection callback. It hides
// itself 300 ms after the pointer has left it.
#pragma once

#include "widgets/MenuItem.h"

#include "gui/ccolor.h"
#include "gui/cfontdesc.h"
#include "gui/cview.h"
#include "gui/cvstguitimer.h"

#include <functional>
#include <string>
#include <vector>

class Menu : public VSTGUI::CView
{
public:
	using SelectCallback = std::function<void (Menu* menu)>;
	static constexpr uint32_t kHideDelayMs = 300;

	/** onSelect runs on a left click inside the menu, with hoverIndex the chosen row. */
	Menu (const VSTGUI::CRect& size, SelectCallback onSelect);
	~Menu () override;
	Menu (const Menu&) = delete;
	Menu& operator= (const Menu&) = delete;

	void addItem (const MenuItem& item);
	void addItem (const std::string& text) { addItem (MenuItem (text, false)); }
	/** The row at index; an index outside the rows gives an "Out Of Range" row. */
	const MenuItem& getItem (int32_t index) const;
	int32_t getItemCount () const { return int32_t (items.size ()); }

	/** The row under the pointer, which a click selects. */
	int32_t hoverIndex {0};
	std::string name;
	VSTGUI::CColor textColor {0, 143, 214, 254};

	int32_t getItemHeight () const { return itemHeight; }
	bool isHighlighted () const { return highlight; }
	bool isHideTimerRunning () const { return hideTimer->isRunning (); }

	/** Shown or hidden afresh: back on the first row, any pending hide cancelled. */
	void setVisible (bool state) override;
	bool hitTest (const VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons = VSTGUI::CButtonState ()) override;

	void draw (VSTGUI::CDrawContext* context) override;
	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseUp (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseMoved (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseEntered (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseExited (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMessageResult notify (VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;

private:
	int32_t itemHeight {20};
	bool highlight {false};
	std::vector<MenuItem> items;
	VSTGUI::SharedPointer<VSTGUI::CBitmap> checkmark;
	VSTGUI::SharedPointer<VSTGUI::CFontDesc> font;
	VSTGUI::SharedPointer<VSTGUI::CVSTGUITimer> hideTimer;
	SelectCallback onSelect;
};
