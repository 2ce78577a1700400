/*
 * Draws a small dot on a circle around the view's centre, placed by a value from 0 to 1. The state
 * gates both input and output: setValue takes new values only in kActive, so the dot freezes in
 * the other states, and draw paints no dot in kEmpty.
 */
#include "widgets/AutomationPoint.h"

#include "gui/cdrawcontext.h"

#include <cmath>

using namespace VSTGUI;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadius = 23.;
// The knob's travel: 278 degrees, clockwise from 131 degrees (lower left) to 49 (lower right).
constexpr double kStartAngle = kPi / 2. + 41. * kPi / 180.;
constexpr double kSweep = 2. * kPi * (1. - 2. * 41. / 360.);
} // namespace

AutomationPoint::AutomationPoint (const CRect& size) : CView (size)
{
	setTransparency (true);
	setMouseEnabled (false);
}

void AutomationPoint::setValue (float newValue)
{
	if (state != kActive || !(newValue >= 0.f && newValue <= 1.f) || newValue == value)
		return;
	value = newValue;
	invalid ();
}

void AutomationPoint::setState (int32_t newState)
{
	if (newState == state)
		return;
	state = newState;
	invalid ();
}

CPoint AutomationPoint::dotOffset () const
{
	// With y downwards, angles grow clockwise: value 0.5 gives 131 + 139 = 270 degrees, an offset
	// of (0, -23), the top of the arc.
	const double angle = kStartAngle + kSweep * value;
	return CPoint (kRadius * std::cos (angle), kRadius * std::sin (angle));
}

void AutomationPoint::draw (CDrawContext* context)
{
	if (state != kEmpty)
	{
		context->setDrawMode (kAntiAliasing);
		const CPoint centre = getViewSize ().getCenter () + dotOffset ();
		CRect dot (centre.x - 3., centre.y - 3., centre.x + 2., centre.y + 2.);
		context->setFillColor (CColor (127, 127, 127, 255));
		context->drawEllipse (dot, kDrawFilled);
		if (state == kActive)
		{
			context->setFillColor (color);
			context->drawEllipse (dot.inset (1., 1.), kDrawFilled);
		}
	}
	setDirty (false);
}
