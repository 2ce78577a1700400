/*
 * Turns one press-to-release gesture into edits on many bars. onMouseDown records the press point,
 * the gesture kind and the starting values, then lets the container pass the press to the bar
 * under it. onMouseMoved either shifts the whole pattern or hands the move to the bar below the
 * pointer, which reads isPainting and isErasing back from here to decide what to do. Release and
 * exit both finish in endGesture.
 */
#include "widgets/SliderContainer.h"

#include "widgets/StepSlider.h"

#include <algorithm>
#include <cmath>

using namespace VSTGUI;

SliderContainer::SliderContainer (const CRect& size) : CViewContainer (size)
{
	setTransparency (true);
}

void SliderContainer::addSlider (StepSlider* slider)
{
	// Slots fill from the front and are not emptied, so the number of used slots is also the next
	// free index. A bar beyond the last slot is neither stored nor added as a child.
	const auto count = std::count_if (sliders.begin (), sliders.end (), [] (StepSlider* s) { return s != nullptr; });
	if (!slider || count >= kSteps)
		return;
	sliders[size_t (count)] = slider;
	addView (slider);
}

StepSlider* SliderContainer::getSlider (int32_t step) const
{
	return step >= 0 && step < kSteps ? sliders[size_t (step)] : nullptr;
}

void SliderContainer::setCurrentLoopColor (float x)
{
	static const CColor colours[] = {{200, 0, 0, 255}, {247, 128, 29, 255}, {0, 174, 239, 255}, {57, 181, 74, 255}};
	// Truncation picks the colour: x = 0.5 gives 1.5, so index 1, and green needs the full x = 1.
	const auto index = int32_t (3.f * x);
	if (index >= 0 && index < 4)
		setSliderColor (colours[index]);
	invalid ();
}

void SliderContainer::setSliderColor (const CColor& color)
{
	for (StepSlider* slider : sliders)
		if (slider)
			slider->setColors (color);
}

void SliderContainer::setGrayOut (bool on)
{
	const float alpha = on ? 0.375f : 1.f;
	if (alpha != getAlphaValue ())
	{
		setAlphaValue (alpha);
		invalid ();
	}
}

StepSlider* SliderContainer::sliderUnder (const CPoint& where, CPoint& local) const
{
	const CRect& size = getViewSize ();
	// Pulled one pixel inside the right and bottom edges, which pointInside excludes. With edges
	// at 100 and 420, x = 500 becomes 419, then 319 in the container's own coordinates, where the
	// bars' rectangles lie.
	local = CPoint (std::clamp (where.x, size.left, size.right - 1.) - size.left,
	                std::clamp (where.y, size.top, size.bottom - 1.) - size.top);
	for (StepSlider* slider : sliders)
		if (slider && slider->getViewSize ().pointInside (local))
			return slider;
	return nullptr;
}

CMouseEventResult SliderContainer::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	mouseDown = true;
	erasing = false;
	pressPoint = where;
	shifting = buttons.isLeftButton () && buttons.getModifierState () == kShift;
	if (buttons.isLeftButton () && buttons.getModifierState () == (kShift | kControl))
		resetAll ();
	// offsetAll adds the drag's distance to these values, not to the current ones.
	for (size_t i = 0; i < sliders.size (); ++i)
		startValues[i] = sliders[i] ? sliders[i]->getValue () : 0.f;
	CViewContainer::onMouseDown (where, buttons);
	return kMouseEventHandled;
}

void SliderContainer::resetAll ()
{
	for (StepSlider* slider : sliders)
		if (slider)
		{
			// Bypasses editTo, so bars already at their default are reported too; endEdit follows
			// from endGesture.
			slider->beginEdit ();
			slider->setValue (slider->getDefaultValue ());
			slider->valueChanged ();
		}
}

void SliderContainer::offsetAll (double pixels)
{
	// Relative to the press: moving back restores shapes that were clipped at 0 or 1.
	const StepSlider* first = sliders[0];
	const double span = first ? first->getHeight () - 1. : 0.;
	if (span <= 0.)
		return;
	// With bars 101 high the span is 100, so 25 pixels up adds 0.25. A bar that began at 0.9 stops
	// at 1, and returns to 0.95 when the pointer comes back to 5 pixels.
	const float delta = float (pixels / span);
	for (size_t i = 0; i < sliders.size (); ++i)
		if (sliders[i])
			sliders[i]->editTo (std::clamp (startValues[i] + delta, 0.f, 1.f));
}

CMouseEventResult SliderContainer::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	if (!mouseDown)
		return kMouseEventHandled;
	if (shifting)
	{
		offsetAll (pressPoint.y - where.y);
		return kMouseEventHandled;
	}
	// Once set, erasing lasts until the gesture ends, even if the pointer returns to the press
	// point.
	if ((buttons & kRButton) && !erasing)
		erasing = std::hypot (where.x - pressPoint.x, where.y - pressPoint.y) >= kEraseThreshold;
	CPoint local;
	if (StepSlider* slider = sliderUnder (where, local))
		slider->onMouseMoved (local, buttons);
	return kMouseEventHandled;
}

void SliderContainer::endGesture ()
{
	mouseDown = false;
	erasing = false;
	shifting = false;
	// The base class's onMouseUp is not called, so the child it remembered from the press is
	// cleared here.
	setMouseDownView (nullptr);
	for (StepSlider* slider : sliders)
		if (slider)
			slider->endEdit ();
}

CMouseEventResult SliderContainer::onMouseUp (CPoint&, const CButtonState&)
{
	endGesture ();
	return kMouseEventHandled;
}

CMouseEventResult SliderContainer::onMouseExited (CPoint&, const CButtonState&)
{
	endGesture ();
	return kMouseEventHandled;
}
