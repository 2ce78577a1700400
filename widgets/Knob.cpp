/*
 * Turns vertical drags, wheel notches and clicks into a position between 0 and range, and shows it
 * as one frame of a picture strip. User input goes through moveTo, which clamps the position,
 * picks the frame and reports the value position / range. Updates through setValue set the same
 * position without calling the listener. The position is fractional so that fine drags add up.
 */
#include "widgets/Knob.h"

#include "gui/cdrawcontext.h"

#include <algorithm>
#include <cmath>

using namespace VSTGUI;

Knob::Knob (const CRect& size, IControlListener* listener, int32_t tag, CBitmap* bitmap)
: CControl (size, listener, tag)
{
	setKnobPix (bitmap);
}

Knob::Knob (const Knob& other) = default;

void Knob::setKnobPix (CBitmap* bitmap)
{
	if (!bitmap)
		return;
	knobPix = bitmap;
	const auto width = int32_t (bitmap->getWidth ());
	const auto height = int32_t (bitmap->getHeight ());
	if (width > 0 && width < height)
	{
		// The bitmap is a column of square frames: 64 wide and 6400 high holds 100, so the last
		// index is 99. Other shapes keep the previous frame layout.
		lastFrame = height / width - 1;
		frameSize = width;
	}
	updateFrame ();
}

void Knob::setValue (float v)
{
	if (!(v >= 0.f && v <= 1.f) || v == normValue)
		return;
	position = double (v * float (range));
	updateFrame ();
	normValue = v;
	CControl::setValue (v);
	// No valid value equals -1, so the next user move is reported even if it returns to the value
	// sent last.
	lastSentValue = -1.f;
	invalid ();
}

void Knob::setDefaultValue (float v)
{
	CControl::setDefaultValue (v >= 0.f && v <= 1.f ? v : 0.5f);
}

void Knob::setRange (int32_t newRange)
{
	// A range of 0 would divide by zero in every frame and value computation.
	if (newRange < 1)
		return;
	range = newRange;
	position = std::min (position, double (range));
	updateFrame ();
}

void Knob::setAccelerator (int32_t pixels)
{
	// A drag of this many pixels crosses the whole range: 200 steps over 100 pixels move 2 per
	// pixel. The range is read now, so call setRange first.
	if (pixels >= 1)
		accelerator = double (range) / pixels;
}

void Knob::updateFrame ()
{
	// Multiplying before the integer division keeps the precision: position 50 of 200 with last
	// frame 99 gives 4950 / 200 = 24.
	currentFrame = int32_t (position) * lastFrame / range;
}

void Knob::reportValue ()
{
	normValue = float (position / range);
	if (normValue != lastSentValue)
	{
		CControl::setValue (normValue);
		if (listener)
			listener->valueChanged (this);
	}
	lastSentValue = normValue;
	invalid ();
}

void Knob::moveTo (double newPosition)
{
	position = std::clamp (newPosition, 0., double (range));
	updateFrame ();
	reportValue ();
}

int32_t Knob::relativeY (const CPoint& where) const
{
	return int32_t (where.y - getViewSize ().top);
}

CMouseEventResult Knob::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	beginEdit ();
	if (buttons.isLeftButton ())
	{
		lastY = relativeY (where);
		if (listener && clickCallback)
			clickCallback (this);
	}
	const bool controlClick = buttons.isLeftButton () && buttons.getModifierState () == kControl;
	if (controlClick || buttons.isDoubleClick ())
		moveTo (getDefaultValue () * range);
	invalid ();
	return kMouseEventHandled;
}

CMouseEventResult Knob::onMouseUp (CPoint&, const CButtonState&)
{
	endEdit ();
	return kMouseEventHandled;
}

CMouseEventResult Knob::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	if (!(buttons & kLButton))
		return kMouseEventHandled;
	const int32_t y = relativeY (where);
	const int32_t dy = lastY - y; // upward is positive
	lastY = y;
	const double fine = buttons.getModifierState () == kShift ? 0.125 : 1.;
	// With Shift and an accelerator of 1, a pixel moves 0.125, so eight pixels make one step.
	moveTo (position + dy * fine * accelerator);
	return kMouseEventHandled;
}

bool Knob::onWheel (const CPoint&, const CMouseWheelAxis&, const float& distance, const CButtonState&)
{
	const double step = distance > 0.f ? 1. : (distance < 0.f ? -1. : 0.);
	const double target = std::clamp (position + step, 0., double (range));
	// At either end of the range the notch is consumed without opening a gesture.
	if (target == position)
		return true;
	// A notch is a whole gesture for the host: begin, perform, end.
	const bool ownGesture = !isEditing ();
	if (ownGesture)
		beginEdit ();
	moveTo (target);
	if (ownGesture)
		endEdit ();
	return true;
}

void Knob::draw (CDrawContext* context)
{
	if (knobPix)
		context->drawBitmap (knobPix, getViewSize (), CPoint (0, double (frameSize) * currentFrame), 1.f);
	setDirty (false);
}
