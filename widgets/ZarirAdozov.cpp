/*
 * Draws one frame of a vertical strip, whose frame height is the bitmap's height divided by the
 * step count.
 */
#include "widgets/ZarirAdozov.h"

#include "gui/cdrawcontext.h"

using namespace VSTGUI;

ZarirAdozov::ZarirAdozov (const CRect& size, CBitmap* bitmap) : CView (size), chaserBitmap (bitmap)
{
	setTransparency (true);
	setMouseEnabled (false);
	if (bitmap)
		frameHeight = int32_t (bitmap->getHeight () / kSteps);
}

void ZarirAdozov::setStep (int32_t step)
{
	// The mask acts as a modulo because kSteps is a power of two: 35 gives 3.
	const int32_t index = step & (kSteps - 1);
	if (index == stepIndex)
		return;
	stepIndex = index;
	invalid ();
}

void ZarirAdozov::draw (CDrawContext* context)
{
	if (chaserBitmap)
		context->drawBitmap (chaserBitmap, getViewSize (), CPoint (0, double (frameHeight) * stepIndex), 1.f);
	setDirty (false);
}
