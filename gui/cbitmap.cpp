/*
 * Keeps pixel images of one picture at different densities and chooses among them by scale factor.
 * The first image in the list sets the logical size that addBitmap holds later ones to, so the
 * order of adding matters. Drawing is passed to the context, which asks back for the best image
 * and has the others release their decoded pixels.
 */
#include "gui/cbitmap.h"

#include "gui/cdrawcontext.h"

#include <cmath>

namespace VSTGUI {

CBitmap::CBitmap (const CResourceDescription& description)
{
	if (auto platformBitmap = IPlatformBitmap::createFromPath (description.getPath ()))
		bitmaps.push_back (platformBitmap);
}

CBitmap::CBitmap (const PlatformBitmapPtr& platformBitmap)
{
	if (platformBitmap)
		bitmaps.push_back (platformBitmap);
}

CPoint CBitmap::getSize () const
{
	if (bitmaps.empty ())
		return {};
	const auto& base = bitmaps.front ();
	const CPoint pixels = base->getSize ();
	return {pixels.x / base->getScaleFactor (), pixels.y / base->getScaleFactor ()};
}

PlatformBitmapPtr CBitmap::getPlatformBitmap () const
{
	return bitmaps.empty () ? nullptr : bitmaps.front ();
}

bool CBitmap::addBitmap (const PlatformBitmapPtr& platformBitmap)
{
	if (!platformBitmap)
		return false;
	const double scale = platformBitmap->getScaleFactor ();
	for (const auto& existing : bitmaps)
		if (existing == platformBitmap || std::abs (existing->getScaleFactor () - scale) < 1e-6)
			return false;
	// An empty bitmap has no logical size to compare with, so its first image is accepted at
	// whatever size it has and becomes the base.
	if (!bitmaps.empty ())
	{
		const CPoint logical = getSize ();
		const CPoint added = platformBitmap->getSize ();
		// With a base of 100 x 50 at scale 1, a 2x image 201 wide comes to 100.5 and is accepted,
		// while one 202 wide comes to 101 and is refused.
		if (std::abs (added.x / scale - logical.x) >= 1. || std::abs (added.y / scale - logical.y) >= 1.)
			return false;
	}
	bitmaps.push_back (platformBitmap);
	return true;
}

PlatformBitmapPtr CBitmap::getBestPlatformBitmapForScaleFactor (double scaleFactor) const
{
	PlatformBitmapPtr best;
	PlatformBitmapPtr densest;
	// Tolerance so that a drawing scale of 1.5 computed in floating point still picks the 1.5x image.
	constexpr double tolerance = 1e-3;
	for (const auto& bitmap : bitmaps)
	{
		const double scale = bitmap->getScaleFactor ();
		if (!densest || scale > densest->getScaleFactor ())
			densest = bitmap;
		// With images at 1x, 1.5x and 2x, a drawing scale of 1.2 picks 1.5x. A scale of 3 is
		// beyond them all, so best stays null and the 2x image is used.
		if (scale + tolerance >= scaleFactor && (!best || scale < best->getScaleFactor ()))
			best = bitmap;
	}
	return best ? best : densest;
}

void CBitmap::releaseUnusedRepresentations (const IPlatformBitmap* inUse)
{
	for (auto& representation : bitmaps)
		if (representation.get () != inUse && representation->isDecoded ())
			representation->releaseDecoded ();
}

void CBitmap::draw (CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
	if (context)
		context->drawBitmap (this, rect, offset, alpha);
}

} // namespace VSTGUI
