/*
 * Turns mouse presses into callbacks and swaps the image shown. A left press shows the pressed
 * image, reports the value 1 and then runs a command; the release restores the normal image and
 * reports 0. A right press is only noted, and its callback runs on release with the position of
 * the press. The flags mouseDown and rightDown carry this state from press to release.
 */
#include "widgets/PushButton.h"

#include "gui/cdrawcontext.h"

using namespace VSTGUI;

PushButton::PushButton (const CRect& size, int32_t tag) : CView (size), tag (tag) {}

void PushButton::setNormalPix (CBitmap* bitmap)
{
	normalPix = bitmap;
	showPix (bitmap);
}

void PushButton::setPressedPix (CBitmap* bitmap)
{
	pressedPix = bitmap;
}

void PushButton::showPix (CBitmap* bitmap)
{
	// Redraws only on a real change; a null image is accepted, and draw then paints nothing.
	if (currentPix != bitmap)
	{
		currentPix = bitmap;
		invalid ();
	}
}

void PushButton::pressed ()
{
	if (pressCallback)
		pressCallback ();
}

void PushButton::shiftPressed ()
{
	if (shiftPressCallback)
		shiftPressCallback ();
}

void PushButton::valueChanged (int32_t changedTag, float newValue)
{
	if (valueCallback)
		valueCallback (changedTag, newValue);
}

void PushButton::rightClick (int32_t clickedTag, const CPoint& where)
{
	if (rightClickCallback)
		rightClickCallback (clickedTag, where);
}

CMouseEventResult PushButton::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	lastDownPoint = where;
	if (buttons.isLeftButton ())
	{
		// The command may close the page holding this button: keep it alive until we return.
		SharedPointer<CView> self (this);
		showPix (pressedPix);
		mouseDown = true;
		value = 1.f;
		valueChanged (tag, value);
		// An exact match: Shift together with another modifier runs the plain command.
		if (buttons.getModifierState () == kShift)
			shiftPressed ();
		else
			pressed ();
	}
	else if (buttons.isRightButton ())
	{
		rightDown = true;
	}
	return kMouseEventHandled;
}

CMouseEventResult PushButton::onMouseUp (CPoint&, const CButtonState& buttons)
{
	// The mouseDown flag covers a release whose button state does not name the left button.
	if ((buttons & kLButton) || mouseDown)
	{
		showPix (normalPix);
		value = 0.f;
		valueChanged (tag, value);
	}
	if (rightDown)
		rightClick (tag, lastDownPoint);
	rightDown = false;
	mouseDown = false;
	return kMouseEventHandled;
}

CMouseEventResult PushButton::onMouseEntered (CPoint&, const CButtonState&)
{
	return kMouseEventHandled;
}

// Leaving changes nothing, so a held button keeps its pressed image until the release.
CMouseEventResult PushButton::onMouseExited (CPoint&, const CButtonState&)
{
	return kMouseEventHandled;
}

void PushButton::draw (CDrawContext* context)
{
	if (currentPix)
	{
		context->setDrawMode (kAntiAliasing);
		context->drawBitmap (currentPix, getViewSize (), CPoint (0, 0), 1.f);
	}
	setDirty (false);
}
