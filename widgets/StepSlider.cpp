/*
 * Maps pointer heights to a value and draws that value as a bar growing from the bottom. Presses,
 * painted moves and wheel notches all change the value through editTo, which opens the edit and
 * notifies the listener but leaves endEdit to its callers' side: onMouseUp, onWheel or the
 * container's endGesture. Moves take effect while the parent SliderContainer reports a gesture in
 * progress.
 */
#include "widgets/StepSlider.h"

#include "widgets/SliderContainer.h"

#include "gui/cdrawcontext.h"

#include <algorithm>

using namespace VSTGUI;

StepSlider::StepSlider (const CRect& size, IControlListener* listener, int32_t tag) : CControl (size, listener, tag) {}

void StepSlider::setCurrentStep (bool state)
{
	if (state == currentStep)
		return;
	currentStep = state;
	invalid ();
}

void StepSlider::setColors (const CColor& bar)
{
	// Capped at 255 before narrowing, or bright channels would wrap: 247 + 30 gives 255, not 21.
	// The playing step's line uses the inverse instead, so 247 becomes 8.
	auto lighter = [] (uint8_t channel) { return uint8_t (std::min (255, channel + 30)); };
	barColor = bar;
	backgroundColor = CColor (bar.red, bar.green, bar.blue, 128);
	lineColor = CColor (lighter (bar.red), lighter (bar.green), lighter (bar.blue), bar.alpha);
	currentLineColor = CColor (uint8_t (255 - bar.red), uint8_t (255 - bar.green), uint8_t (255 - bar.blue), bar.alpha);
	invalid ();
}

float StepSlider::valueAt (const CPoint& where) const
{
	// One less than the height, so that the first and last pixel rows give exactly 1 and 0. At
	// height 101, a pointer 25 below the top gives 0.75.
	const double span = getHeight () - 1.;
	if (span <= 0.)
		return 0.f;
	return std::clamp (float (1. - (where.y - getViewSize ().top) / span), 0.f, 1.f);
}

void StepSlider::editTo (float newValue)
{
	// An unchanged value opens no edit, so a pointer resting on a bar does not flood the listener.
	if (newValue == getValue ())
		return;
	beginEdit ();
	setValue (newValue);
	valueChanged ();
}

void StepSlider::draw (CDrawContext* context)
{
	const CRect& r = getViewSize ();
	const double w = r.getWidth ();
	const double h = r.getHeight ();
	context->setDrawMode (kAntiAliasing);
	context->setFillColor (backgroundColor);
	context->drawRect (CRect (r.left, r.top, r.right - 0.2, r.bottom), kDrawFilled);
	double bar = getValue () * h;
	if (bar == 0.)
		bar = 1.; // an empty bar still shows one pixel
	// The bar is placed from whole-pixel origins to keep its edges sharp. At height 100 and value
	// 0.25 it covers oy + 75 to oy + 100, with the line over its top pixel.
	const double ox = int (r.left);
	const double oy = int (r.top);
	CColor fill = barColor;
	fill.alpha = currentStep ? 255 : 142;
	context->setFillColor (fill);
	context->drawRect (CRect (ox + 1, oy + h - bar, ox + w - 1, oy + h), kDrawFilled);
	context->setFillColor (currentStep ? currentLineColor : lineColor);
	context->drawRect (CRect (ox + 1, oy + h - bar, ox + w - 1, oy + h - bar + 1), kDrawFilled);
	setDirty (false);
}

CMouseEventResult StepSlider::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotImplemented; // the container keeps the mouse
	const int32_t modifiers = buttons.getModifierState ();
	if (modifiers == (kShift | kControl) || modifiers == kShift)
		return kMouseEventHandled; // the container's gestures
	// Tested before Control, so a double click goes to the top even with Control held.
	if (buttons.isDoubleClick ())
		editTo (1.f);
	else
		editTo (modifiers == kControl ? getDefaultValue () : valueAt (where));
	return kMouseEventHandled;
}

CMouseEventResult StepSlider::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	auto* container = dynamic_cast<SliderContainer*> (getParentView ());
	if (!container || !container->isPainting ())
		return kMouseEventHandled;
	// Erasing wins over painting. A right-button drag still under the threshold matches neither
	// branch and changes nothing.
	if (container->isErasing ())
		editTo (0.f);
	else if (buttons & kLButton)
		editTo ((buttons.getModifierState () & kControl) ? getDefaultValue () : valueAt (where));
	return kMouseEventHandled;
}

CMouseEventResult StepSlider::onMouseUp (CPoint&, const CButtonState&)
{
	endEdit ();
	return kMouseEventHandled;
}

bool StepSlider::onWheel (const CPoint&, const CMouseWheelAxis&, const float& distance, const CButtonState&)
{
	const double h = getHeight ();
	if (distance == 0.f || h <= 0.)
		return true;
	// Takes just the sign of distance: at height 100 a notch moves the value by 0.01 however large
	// distance is.
	const float target = std::clamp (getValue () + float ((distance > 0.f ? 1. : -1.) / h), 0.f, 1.f);
	// At either limit the clamped target equals the value; without this test endEdit would run
	// with no beginEdit before it.
	if (target != getValue ())
	{
		editTo (target);
		endEdit (); // a notch is a whole gesture
	}
	return true;
}
