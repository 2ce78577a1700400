#include "widgets/BackdropContainer.h"

#include "gui/cdrawcontext.h"

#include <utility>

using namespace VSTGUI;

BackdropContainer::BackdropContainer (const CRect& size) : CViewContainer (size)
{
	setTransparency (true);
}

BackdropContainer::~BackdropContainer ()
{
	dropBackdrop ();
}

void BackdropContainer::dropBackdrop ()
{
	backdropBitmap = nullptr;
	if (backdrop)
		cairo_surface_destroy (std::exchange (backdrop, nullptr));
}

bool BackdropContainer::hasBackdrop (const CDrawContext& context) const
{
	// Kept pixels fit only the zoom and the bitmap choice they were drawn at.
	return backdrop && context.getScaleFactor () == backdropScale &&
	       context.getBitmapScaleFactor () == backdropBitmapScale;
}

bool BackdropContainer::coversRect (const CRect& rect, const CDrawContext& context) const
{
	return hasBackdrop (context) && CRect (getViewSize ()).bound (rect) == rect;
}

void BackdropContainer::parentAreaInvalidated (const CRect& rect)
{
	// Anything else redrawn over our area may have changed what lies beneath us.
	if (!invalidatingItself && CRect (rect).bound (getViewSize ()).isEmpty () == false)
		dropBackdrop ();
}

void BackdropContainer::invalidRect (const CRect& rect)
{
	invalidatingItself = true;
	CViewContainer::invalidRect (rect);
	invalidatingItself = false;
}

void BackdropContainer::drawRect (CDrawContext* context, const CRect& updateRect)
{
	const CRect& size = getViewSize ();
	if (hasBackdrop (*context))
	{
		// Final pixels: put back as they were, whatever alpha the panel draws its children with.
		context->saveGlobalState ();
		context->setGlobalAlpha (1.f);
		context->drawBitmap (backdropBitmap, size);
		context->restoreGlobalState ();
	}
	else if (CRect (updateRect).bound (size) == size)
	{
		dropBackdrop ();
		backdrop = context->copyDrawnPixels (size);
		if (backdrop)
		{
			auto representation = IPlatformBitmap::createFromSurface (backdrop);
			representation->setScaleFactor (context->toDevice (size).getWidth () / size.getWidth ());
			backdropBitmap = makeOwned<CBitmap> (representation);
			backdropScale = context->getScaleFactor ();
			backdropBitmapScale = context->getBitmapScaleFactor ();
		}
	}
	CViewContainer::drawRect (context, updateRect);
}
