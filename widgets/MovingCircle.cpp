/*
 * Maps a value to one frame of a film strip and draws that frame, taking no mouse input itself.
 */
#include "widgets/MovingCircle.h"

#include "gui/cdrawcontext.h"

using namespace VSTGUI;

MovingCircle::MovingCircle (const CRect& size, IControlListener*, int32_t, CBitmap*) : CView (size)
{
	setTransparency (true);
	setMouseEnabled (false);
}

void MovingCircle::setCirclePix (CBitmap* bitmap, int32_t newFrameHeight)
{
	if (!bitmap || newFrameHeight < 1)
		return;
	circleBitmap = bitmap;
	// Integer division drops a partial frame at the bottom of the strip.
	frameCount = int32_t (bitmap->getHeight ()) / newFrameHeight;
	frameWidth = int32_t (bitmap->getWidth ());
	frameHeight = newFrameHeight;
}

void MovingCircle::setValue (float newValue)
{
	if (!(newValue >= 0.f && newValue <= 1.f))
		return;
	value = inverted ? 1.f - newValue : newValue;
	// Truncation keeps the last frame for a full 1: with five frames, 0.5 gives frame 2 and 0.99
	// gives frame 3.
	const int32_t frame = frameCount > 1 ? int32_t (value * float (frameCount - 1)) : 0;
	if (frame == frameIndex)
		return;
	frameIndex = frame;
	setDirty (true);
}

void MovingCircle::draw (CDrawContext* context)
{
	CView::draw (context);
	if (circleBitmap)
		context->drawBitmap (circleBitmap, getViewSize (), CPoint (0, double (frameHeight) * frameIndex), 1.f);
	setDirty (false);
}
