// A command button: shows its pressed image while held and runs its command when it goes down
// (a Shift press runs the Shift command instead, when there is one). It carries commands, not
// parameters, so it is a plain view with callbacks rather than a control.
#pragma once

#include "gui/cview.h"

#include <functional>

class PushButton : public VSTGUI::CView
{
public:
	using Command = std::function<void ()>;
	using ValueCallback = std::function<void (int32_t tag, float value)>;
	using RightClickCallback = std::function<void (int32_t tag, const VSTGUI::CPoint& where)>;

	PushButton (const VSTGUI::CRect& size, int32_t tag);

	/** The released image; it is shown at once. */
	void setNormalPix (VSTGUI::CBitmap* bitmap);
	void setPressedPix (VSTGUI::CBitmap* bitmap);
	/** Kept for symmetry with Button; a momentary button never shows it. */
	void setActivePix (VSTGUI::CBitmap* bitmap) { activePix = bitmap; }

	void setPressCallback (Command command) { pressCallback = std::move (command); }
	void setShiftPressCallback (Command command) { shiftPressCallback = std::move (command); }
	void setValueCallback (ValueCallback callback) { valueCallback = std::move (callback); }
	void setRightClickCallback (RightClickCallback callback) { rightClickCallback = std::move (callback); }

	void pressed ();
	void shiftPressed ();
	void valueChanged (int32_t tag, float value);
	void rightClick (int32_t tag, const VSTGUI::CPoint& where);

	void draw (VSTGUI::CDrawContext* context) override;
	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseUp (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseEntered (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseExited (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

	int32_t getTag () const { return tag; }
	float getValue () const { return value; }
	VSTGUI::CBitmap* getCurrentPix () const { return currentPix; }

private:
	void showPix (VSTGUI::CBitmap* bitmap);

	int32_t tag;
	VSTGUI::SharedPointer<VSTGUI::CBitmap> currentPix;
	VSTGUI::SharedPointer<VSTGUI::CBitmap> normalPix;
	VSTGUI::SharedPointer<VSTGUI::CBitmap> pressedPix;
	VSTGUI::SharedPointer<VSTGUI::CBitmap> activePix;
	VSTGUI::CPoint lastDownPoint;
	bool rightDown {false};
	bool mouseDown {false};
	float value {0.f};
	ValueCallback valueCallback;
	RightClickCallback rightClickCallback;
	Command pressCallback;
	Command shiftPressCallback;
};
