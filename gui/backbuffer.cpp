/*
 * Collects the areas that need redrawing in a short list and repaints just those into a cairo
 * image surface. invalidate fills the list, paint empties it and hands each area to paintArea, and
 * resize replaces both the surface and the list. A first resize has to come before painting, since
 * paint returns no areas while there is no surface.
 */
#include "gui/backbuffer.h"

#include "gui/cdrawcontext.h"
#include "gui/cframe.h"

#include <algorithm>

namespace VSTGUI {

namespace {
double area (const CRect& r)
{
	return r.isEmpty () ? 0. : r.getWidth () * r.getHeight ();
}

CRect united (CRect a, const CRect& b)
{
	return a.unite (b);
}

// Two areas are drawn as one when their union is hardly larger than the two apart.
bool worthMerging (const CRect& a, const CRect& b)
{
	// Two 10 x 10 areas side by side have a union of 200 against a limit of 1.25 * 200 + 64 = 314,
	// so they merge. With a gap of 100 the union is 1100 and they stay apart.
	return area (united (a, b)) <= 1.25 * (area (a) + area (b)) + 64.;
}
} // namespace

BackBuffer::~BackBuffer ()
{
	if (surface)
		cairo_surface_destroy (surface);
}

void BackBuffer::resize (int newWidth, int newHeight)
{
	width = std::max (1, newWidth);
	height = std::max (1, newHeight);
	if (surface)
		cairo_surface_destroy (surface);
	surface = cairo_image_surface_create (CAIRO_FORMAT_RGB24, width, height);
	dirty.assign (1, CRect (0, 0, width, height));
}

void BackBuffer::invalidate (const CRect& rect)
{
	CRect added (rect);
	added.makeIntegral ().bound (CRect (0, 0, width, height));
	if (added.isEmpty ())
		return;
	// Merging may make the area overlap others: keep merging until it stands alone.
	for (bool merged = true; merged;)
	{
		merged = false;
		for (auto it = dirty.begin (); it != dirty.end (); ++it)
		{
			if (worthMerging (*it, added))
			{
				added.unite (*it);
				// Erasing invalidates the iterator, so the scan stops here and starts again with
				// the grown area.
				dirty.erase (it);
				merged = true;
				break;
			}
		}
	}
	dirty.push_back (added);
	if (dirty.size () > kMaxAreas)
	{
		CRect all;
		for (const CRect& r : dirty)
			all.unite (r);
		dirty.assign (1, all);
	}
}

void BackBuffer::paintArea (CFrame& frame, const CRect& area)
{
	cairo_t* cr = cairo_create (surface);
	cairo_rectangle (cr, area.left, area.top, area.getWidth (), area.getHeight ());
	cairo_set_source_rgb (cr, 0., 0., 0.);
	cairo_fill (cr);
	{
		// The context lives in its own scope because its destructor may still call cairo_restore
		// on cr, which must happen before cairo_destroy.
		CDrawContext context (cr, area);
		context.setContentScaleFactor (frame.getScaleFactor ());
		frame.platformDrawRect (&context, area);
	}
	cairo_destroy (cr);
}

std::vector<CRect> BackBuffer::paint (CFrame& frame)
{
	std::vector<CRect> areas;
	// The list is taken before drawing, so an area invalidated while the views draw waits for the
	// next paint instead of changing the list being walked.
	areas.swap (dirty);
	if (!surface)
		return {};
	for (const CRect& a : areas)
		paintArea (frame, a);
	cairo_surface_flush (surface);
	return areas;
}

} // namespace VSTGUI
