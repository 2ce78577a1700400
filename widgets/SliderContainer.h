// The 32 step bars and the gestures across them: a drag paints each bar it crosses to the pointer's
// height (Control paints the middle), a right-button drag erases bars to 0 once it has moved a few
// pixels, a Shift-drag lifts or lowers the whole pattern by the pointer's travel since the press,
// Shift+Control-click resets every bar to the middle. It also colours and greys out the bars.
#pragma once

#include "gui/cviewcontainer.h"

#include <array>

class StepSlider;

class SliderContainer : public VSTGUI::CViewContainer
{
public:
	static constexpr int32_t kSteps = 32;
	static constexpr double kEraseThreshold = 4.; // pixels a right-button drag moves before it erases

	explicit SliderContainer (const VSTGUI::CRect& size);

	/** Adds a bar (as the next step). */
	void addSlider (StepSlider* slider);
	StepSlider* getSlider (int32_t step) const;

	/** Colour scheme by trunc(3 x): red, orange, blue, green. */
	void setCurrentLoopColor (float x);
	void setSliderColor (const VSTGUI::CColor& color);
	/** Dims the bars while the shown lane does not drive its parameter. */
	void setGrayOut (bool on);

	/** A press went down inside and has not been released (nor left the container). */
	bool isPainting () const { return mouseDown; }
	/** A right-button drag that has moved far enough to erase. */
	bool isErasing () const { return erasing; }

	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseUp (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseMoved (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseExited (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
	void resetAll ();
	void offsetAll (double pixels);
	void endGesture ();
	/** The bar under a point in the container's parent coordinates, the point clamped inside. */
	StepSlider* sliderUnder (const VSTGUI::CPoint& where, VSTGUI::CPoint& local) const;

	std::array<StepSlider*, kSteps> sliders {};
	std::array<float, kSteps> startValues {};
	VSTGUI::CPoint pressPoint;
	bool mouseDown {false};
	bool erasing {false};
	bool shifting {false};
};
