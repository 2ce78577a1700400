/*
 * Keeps a switch value and the picture shown for it in step. A parameter update enters through
 * setValue, which changes the picture without reporting back. A press enters through onMouseDown,
 * which opens an edit, reports the new value and leaves the edit open for onMouseUp to close. Both
 * paths choose the picture through showPix.
 */
#include "widgets/Button.h"

#include "gui/cdrawcontext.h"

using namespace VSTGUI;

namespace {
constexpr float kOnThreshold = 0.5f; // the engine's switch threshold
}

Button::Button (const CRect& size, IControlListener* listener, int32_t tag) : CControl (size, listener, tag) {}

void Button::setNormalPix (CBitmap* bitmap)
{
	normalPix = bitmap;
	showPix (bitmap);
}

void Button::setPressedPix (CBitmap* bitmap)
{
	pressedPix = bitmap;
}

void Button::setActivePix (CBitmap* bitmap)
{
	activePix = bitmap;
}

void Button::showPix (CBitmap* bitmap)
{
	if (currentPix != bitmap)
	{
		currentPix = bitmap;
		invalid ();
	}
}

void Button::setValue (float newValue)
{
	// NaN is the one value that differs from itself, so the first test drops it.
	if (newValue != newValue || newValue == value)
		return;
	CControl::setValue (newValue);
	if (latching)
	{
		on = value >= kOnThreshold;
		showPix (on ? onImage () : normalPix.get ());
	}
	else
	{
		showPix (value < kOnThreshold ? normalPix.get () : pressedPix.get ());
	}
}

CMouseEventResult Button::onMouseDown (CPoint&, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	// The gesture opens before the value reaches the host, so every edit is bracketed.
	beginEdit ();
	showPix (pressedPix);
	const int32_t modifiers = buttons.getModifierState ();
	shiftLatched = modifiers == kShift;
	if (modifiers == kControl)
		value = getDefaultValue ();
	else if (shiftLatched)
		value = 1.f; // held on: sent once, so a lit Freeze is not captured again
	else
		value = latching ? (on ? 0.f : 1.f) : 1.f;
	if (shiftLatched)
		on = true;
	valueChanged ();
	invalid ();
	return kMouseEventHandled;
}

CMouseEventResult Button::onMouseUp (CPoint&, const CButtonState&)
{
	if (shiftLatched)
	{
		// Stays on and pressed-looking until the next press; the gesture still ends.
		endEdit ();
		return kMouseEventNotHandled;
	}
	if (latching)
	{
		// A plain press left on unchanged and put its opposite in value: from off it sent 1, and 1
		// >= 0.5 turns on true here.
		on = value >= kOnThreshold;
		showPix (on ? onImage () : normalPix.get ());
	}
	else
	{
		showPix (normalPix);
		// The press was reported with the edit still open, so the return to 0 must also go out
		// before endEdit.
		value = 0.f;
		valueChanged ();
		on = false;
	}
	endEdit ();
	invalid ();
	return kMouseEventHandled;
}

CMouseEventResult Button::onMouseEntered (CPoint&, const CButtonState&)
{
	return kMouseEventHandled;
}

CMouseEventResult Button::onMouseExited (CPoint&, const CButtonState&)
{
	return kMouseEventHandled;
}

void Button::draw (CDrawContext* context)
{
	if (currentPix)
		context->drawBitmap (currentPix, getViewSize (), CPoint (0, 0), 1.f);
	setDirty (false);
}
