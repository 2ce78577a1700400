// An image button bound to a parameter: a latching on/off switch (the panel's switches, the
// sequencer's recall) or a momentary button. It shows its normal, pressed or active image and
// reports 0 or 1 to its listener. Only the left button works it.
#pragma once

#include "gui/ccontrol.h"

class Button : public VSTGUI::CControl
{
public:
	Button (const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag);

	/** The off image; it is shown at once. */
	void setNormalPix (VSTGUI::CBitmap* bitmap);
	void setPressedPix (VSTGUI::CBitmap* bitmap);
	/** The on image of a latching switch; the pressed image stands in without one. */
	void setActivePix (VSTGUI::CBitmap* bitmap);
	void setLatching (bool state) { latching = state; }

	/** A parameter update: a latching switch is on at 0.5 and above. Never reported back. */
	void setValue (float value) override;

	void draw (VSTGUI::CDrawContext* context) override;
	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseUp (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseEntered (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseExited (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

	bool isOn () const { return on; }
	VSTGUI::CBitmap* getCurrentPix () const { return currentPix; }

private:
	VSTGUI::CBitmap* onImage () const { return activePix ? activePix : pressedPix; }
	void showPix (VSTGUI::CBitmap* bitmap);

	VSTGUI::SharedPointer<VSTGUI::CBitmap> currentPix;
	VSTGUI::SharedPointer<VSTGUI::CBitmap> normalPix;
	VSTGUI::SharedPointer<VSTGUI::CBitmap> pressedPix;
	VSTGUI::SharedPointer<VSTGUI::CBitmap> activePix;
	bool on {false};
	bool latching {false};
	bool shiftLatched {false};
};
