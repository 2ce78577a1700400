// Drawing a view tree without a window: into a cairo image, or straight into a PNG file.
#pragma once

#include "gui/ccolor.h"
#include "gui/cview.h"

#include <cairo.h>
#include <string>

namespace VSTGUI {

/** An owned cairo image surface (ARGB32, premultiplied). */
class OffscreenImage
{
public:
	explicit OffscreenImage (cairo_surface_t* surface = nullptr) : surface (surface) {}
	~OffscreenImage ();
	OffscreenImage (OffscreenImage&& other) noexcept;
	OffscreenImage& operator= (OffscreenImage&& other) noexcept;
	OffscreenImage (const OffscreenImage&) = delete;
	OffscreenImage& operator= (const OffscreenImage&) = delete;

	cairo_surface_t* get () const { return surface; }
	int getWidth () const;
	int getHeight () const;
	/** The pixel at (x, y), un-premultiplied; transparent outside the image. */
	CColor getPixel (int x, int y) const;
	bool writePNG (const std::string& path) const;

private:
	cairo_surface_t* surface;
};

/** Draws view (with its children) at scale pixels per unit of its view size. A frame draws
    itself at its zoom; scale is then the content scale. */
OffscreenImage renderView (CView* view, double scale = 1.);
bool renderViewToPNG (CView* view, double scale, const std::string& path);

} // namespace VSTGUI
