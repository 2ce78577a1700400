// A bitmap of a fixed logical size with one or more pixel representations. Drawing picks the
// representation that best fits the drawing scale (zoom times content scale).
#pragma once

#include "gui/cbaseobject.h"
#include "gui/crect.h"
#include "gui/cresourcedescription.h"
#include "gui/platformbitmap.h"

#include <vector>

namespace VSTGUI {

class CDrawContext;

class CBitmap : public CBaseObject
{
public:
	/** Loads the named PNG as the representation of scale 1; a missing file leaves it empty. */
	explicit CBitmap (const CResourceDescription& description);
	explicit CBitmap (const PlatformBitmapPtr& platformBitmap);
	CBitmap () = default;

	/** Logical size: the first representation's pixel size divided by its scale factor. */
	CPoint getSize () const;
	CCoord getWidth () const { return getSize ().x; }
	CCoord getHeight () const { return getSize ().y; }

	/** The first (base) representation, or null for an empty bitmap. */
	PlatformBitmapPtr getPlatformBitmap () const;

	/** Adds a representation. Refused when it is null, repeats a scale factor already present, or
	    its size divided by its scale factor differs from the logical size by a pixel or more. */
	bool addBitmap (const PlatformBitmapPtr& platformBitmap);
	size_t getNumBitmaps () const { return bitmaps.size (); }

	/** The smallest representation at least as dense as the drawing scale, else the densest. */
	PlatformBitmapPtr getBestPlatformBitmapForScaleFactor (double scaleFactor) const;

	void draw (CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint (0, 0), float alpha = 1.f);
	/** Frees the decoded pixels of every representation but inUse: a zoom change leaves only the
	    representation the new scale draws in memory. */
	void releaseUnusedRepresentations (const IPlatformBitmap* inUse);

private:
	std::vector<PlatformBitmapPtr> bitmaps;
};

} // namespace VSTGUI
