// One step bar of the sequencer page: its value is the bar's height. A click sets the height at
// the pointer, Control-click the middle, a double click the top, the wheel one pixel a notch;
// painting across bars and the Shift gestures belong to its SliderContainer.
#pragma once

#include "gui/ccolor.h"
#include "gui/ccontrol.h"

class StepSlider : public VSTGUI::CControl
{
public:
	StepSlider (const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag);
	VSTGUI::CView* newCopy () const override { return new StepSlider (*this); }

	/** The playing step draws brighter, with its own top line. */
	void setCurrentStep (bool state);
	bool isCurrentStep () const { return currentStep; }
	/** The bar's colours from one base colour (the container's loop colour). */
	void setColors (const VSTGUI::CColor& bar);
	const VSTGUI::CColor& getBarColor () const { return barColor; }

	/** The value at a pointer height: 1 at the top row, 0 at the bottom row, clamped. */
	float valueAt (const VSTGUI::CPoint& where) const;
	/** Sets the value as a user edit: inside an edit gesture, reported to the listener. */
	void editTo (float newValue);

	void draw (VSTGUI::CDrawContext* context) override;
	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseUp (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseMoved (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	bool onWheel (const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
	              const VSTGUI::CButtonState& buttons) override;

private:
	bool currentStep {false};
	VSTGUI::CColor backgroundColor {0, 12, 180, 128};
	VSTGUI::CColor barColor {0, 0, 255, 255};
	VSTGUI::CColor lineColor {100, 120, 255, 255};
	VSTGUI::CColor currentLineColor {255, 170, 0, 255};
};
