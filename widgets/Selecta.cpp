#include "widgets/Selecta.h"

#include "gui/cdrawcontext.h"

using namespace VSTGUI;

Selecta::Selecta (const CRect& size) : CView (size) {}

void Selecta::setBitmap (CBitmap* newBitmap, int32_t newFrameHeight)
{
	// A frame height below 1 would divide by zero; such a strip cannot be shown.
	if (!newBitmap || newFrameHeight < 1)
		return;
	bitmap = newBitmap;
	const CPoint size = newBitmap->getSize ();
	frameCount = int32_t (size.y) / newFrameHeight;
	frameWidth = int32_t (size.x);
	frameHeight = newFrameHeight;
}

void Selecta::setValue (float newValue)
{
	if (newValue < 0.f || newValue > 1.f)
		return;
	value = newValue;
	// A strip shorter than one frame has no frame to choose: stay on frame 0 rather than go negative.
	const int32_t index = frameCount > 0 ? int32_t (newValue * float (frameCount - 1)) : 0;
	if (index != currentFrame)
	{
		setDirty (true);
		currentFrame = index;
	}
}

void Selecta::draw (CDrawContext* context)
{
	CView::draw (context);
	if (bitmap)
		context->drawBitmap (bitmap, getViewSize (), CPoint (0, double (currentFrame) * frameHeight), 1.f);
	setDirty (false);
}
