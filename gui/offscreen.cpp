/*
 * Renders a view into a cairo image that OffscreenImage then owns, and reads pixels or writes a
 * PNG from it. An image without a surface stands for failure: its size is 0, its pixels are
 * transparent and writing it answers false, so renderViewToPNG needs no check of its own.
 */
#include "gui/offscreen.h"

#include "gui/cdrawcontext.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace VSTGUI {

OffscreenImage::~OffscreenImage ()
{
	if (surface)
		cairo_surface_destroy (surface);
}

OffscreenImage::OffscreenImage (OffscreenImage&& other) noexcept : surface (std::exchange (other.surface, nullptr)) {}

OffscreenImage& OffscreenImage::operator= (OffscreenImage&& other) noexcept
{
	if (this != &other)
	{
		if (surface)
			cairo_surface_destroy (surface);
		surface = std::exchange (other.surface, nullptr);
	}
	return *this;
}

int OffscreenImage::getWidth () const
{
	return surface ? cairo_image_surface_get_width (surface) : 0;
}

int OffscreenImage::getHeight () const
{
	return surface ? cairo_image_surface_get_height (surface) : 0;
}

CColor OffscreenImage::getPixel (int x, int y) const
{
	if (!surface || x < 0 || y < 0 || x >= getWidth () || y >= getHeight ())
		return kTransparentCColor;
	cairo_surface_flush (surface);
	const unsigned char* row = cairo_image_surface_get_data (surface) + y * cairo_image_surface_get_stride (surface);
	const uint32_t argb = reinterpret_cast<const uint32_t*> (row)[x];
	const uint8_t a = argb >> 24;
	if (a == 0)
		return CColor (0, 0, 0, 0);
	// Adding a / 2 rounds to nearest. With a = 128 and a stored 64, (64 * 255 + 64) / 128 gives
	// 128.
	auto unpremultiply = [a] (uint32_t c) { return static_cast<uint8_t> ((c * 255 + a / 2) / a); };
	return CColor (unpremultiply ((argb >> 16) & 0xff), unpremultiply ((argb >> 8) & 0xff), unpremultiply (argb & 0xff),
	               a);
}

bool OffscreenImage::writePNG (const std::string& path) const
{
	return surface && cairo_surface_write_to_png (surface, path.c_str ()) == CAIRO_STATUS_SUCCESS;
}

OffscreenImage renderView (CView* view, double scale)
{
	// Written as a negation so that NaN is rejected along with zero and negative scales.
	if (!view || !(scale > 0.))
		return OffscreenImage ();
	const CRect& size = view->getViewSize ();
	// Rounding up keeps a partly covered last pixel: 101 units at 1.5 need 152 pixels. An empty
	// view still gets one.
	const int width = std::max (1, static_cast<int> (std::ceil (size.getWidth () * scale)));
	const int height = std::max (1, static_cast<int> (std::ceil (size.getHeight () * scale)));
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, width, height);
	if (cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy (surface);
		return OffscreenImage ();
	}
	cairo_t* cr = cairo_create (surface);
	cairo_scale (cr, scale, scale);
	// Moves the view's top left corner to the image origin, wherever the view lies in its parent.
	cairo_translate (cr, -size.left, -size.top);
	{
		// The inner scope ends the drawing context before its cairo_t is destroyed.
		CDrawContext context (cr, size);
		view->drawRect (&context, size);
	}
	cairo_destroy (cr);
	cairo_surface_flush (surface);
	return OffscreenImage (surface);
}

bool renderViewToPNG (CView* view, double scale, const std::string& path)
{
	return renderView (view, scale).writePNG (path);
}

} // namespace VSTGUI
