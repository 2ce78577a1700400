// One frame of a vertical film strip chosen by a value from 0 to 1: the animated circles that
// follow the delay's controls. The editor moves some of them; they only draw.
#pragma once

#include "gui/ccontrol.h"

class MovingCircle : public VSTGUI::CView
{
public:
	/** listener, tag and bitmap are accepted as the editor passes them, and not used. */
	MovingCircle (const VSTGUI::CRect& size, VSTGUI::IControlListener* listener = nullptr, int32_t tag = -1,
	              VSTGUI::CBitmap* bitmap = nullptr);

	/** The strip, whose frames are frameHeight pixels tall; none or a height below 1 is ignored. */
	void setCirclePix (VSTGUI::CBitmap* bitmap, int32_t frameHeight);
	void setInverted (bool state) { inverted = state; }
	bool isInverted () const { return inverted; }
	/** Set by the editor after moving the view; its idle pass redraws and clears it. */
	void setMoved (bool state) { moved = state; }
	bool isMoved () const { return moved; }

	/** Values outside 0..1 (and NaN) are ignored; redraws only when the frame changes. */
	void setValue (float value);
	float getValue () const { return value; }
	int32_t getFrameIndex () const { return frameIndex; }
	int32_t getFrameCount () const { return frameCount; }

	void draw (VSTGUI::CDrawContext* context) override;

private:
	VSTGUI::SharedPointer<VSTGUI::CBitmap> circleBitmap;
	int32_t frameCount {0};
	int32_t frameIndex {0};
	int32_t frameWidth {0};
	int32_t frameHeight {0};
	float value {0.f};
	bool inverted {false};
	bool moved {false};
};
