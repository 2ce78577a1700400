// The mark over a knob that shows its sequencer lane: nothing while the lane is Empty, a
// green-centred dot riding the knob's arc at the playing step's value while Active, a grey dot
// frozen where it was while Suspended. It takes no mouse input, so clicks reach the knob.
#pragma once

#include "gui/ccolor.h"
#include "gui/cview.h"

class AutomationPoint : public VSTGUI::CView
{
public:
	enum State : int32_t
	{
		kEmpty = 0,
		kActive = 1,
		kSuspended = 2,
	};

	explicit AutomationPoint (const VSTGUI::CRect& size);
	VSTGUI::CView* newCopy () const override { return new AutomationPoint (*this); }

	/** Follows the step value only while Active; NaN and values outside 0..1 are ignored. */
	void setValue (float newValue);
	void setState (int32_t newState);
	void setColor (const VSTGUI::CColor& newColor) { color = newColor; }

	float getValue () const { return value; }
	int32_t getState () const { return state; }
	/** Centre of the dot relative to the view's centre, y downwards. */
	VSTGUI::CPoint dotOffset () const;

	void draw (VSTGUI::CDrawContext* context) override;

private:
	float value {0.f};
	VSTGUI::CColor color {255, 255, 255, 255};
	int32_t state {kEmpty};
};
