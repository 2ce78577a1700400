// Shows one frame of a vertical film strip, chosen by a value from 0 to 1.
#pragma once

#include "gui/cview.h"

class Selecta : public VSTGUI::CView
{
public:
	explicit Selecta (const VSTGUI::CRect& size);

	/** Sets the strip, whose frames are frameHeight logical pixels tall. Meant to be called once;
	    a null bitmap or a frame height below 1 is ignored. */
	void setBitmap (VSTGUI::CBitmap* bitmap, int32_t frameHeight);
	/** Selects frame value × (frames − 1), truncated; values outside 0..1 are ignored. Marks the
	    view dirty only when the frame changes. */
	void setValue (float value);

	void draw (VSTGUI::CDrawContext* context) override;

	float getValue () const { return value; }
	int32_t getFrameCount () const { return frameCount; }
	int32_t getCurrentFrame () const { return currentFrame; }

private:
	float value {0.f};
	VSTGUI::SharedPointer<VSTGUI::CBitmap> bitmap;
	int32_t frameCount {0};
	int32_t currentFrame {0};
	int32_t frameWidth {0};
	int32_t frameHeight {0};
};
