/*
 * Draws rectangles straight into the memory of a cairo image that a CBitmap wraps. A picture runs
 * from begin, which prepares and clears the pixels, through fill calls to finish, which tells
 * cairo about the writes and returns the bitmap. Surface and bitmap are reused while size and
 * scale stay the same, so the next begin wipes the picture handed out before.
 */
#include "widgets/TraceCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace VSTGUI;

namespace {
// Premultiplied ARGB32, as cairo stores it.
uint32_t premultiplied (const CColor& c)
{
	const uint32_t a = c.alpha;
	// Adding 127 rounds to nearest: channel 200 at alpha 128 becomes 100.
	auto scaled = [a] (uint32_t channel) { return (channel * a + 127) / 255; };
	return (a << 24) | (scaled (c.red) << 16) | (scaled (c.green) << 8) | scaled (c.blue);
}

// Source over destination, both premultiplied: two channels at a time (x / 255 as (x + 128) * 257 >> 16).
uint32_t over (uint32_t source, uint32_t destination)
{
	if (destination == 0)
		return source;
	const uint32_t inverse = 255 - (source >> 24);
	auto scaleTwo = [inverse] (uint32_t pair) {
		// The mask leaves eight empty bits above each channel, so a product of at most 255 * 255 +
		// 128 = 65153 cannot carry into its neighbour.
		const uint32_t t = (pair & 0x00ff00ffu) * inverse + 0x00800080u;
		return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
	};
	const uint32_t scaled = scaleTwo (destination) | (scaleTwo (destination >> 8) << 8);
	return source + scaled; // no overflow: premultiplied channels never exceed alpha
}
} // namespace

TraceCanvas::~TraceCanvas ()
{
	release ();
}

void TraceCanvas::release ()
{
	// The bitmap goes before the surface it was made from; pixels points into that surface, so it
	// must not outlive it.
	bitmap = nullptr;
	if (surface)
		cairo_surface_destroy (std::exchange (surface, nullptr));
	pixels = nullptr;
}

void TraceCanvas::begin (double width, double height, double newScale)
{
	const int w = std::max (1, int (std::lround (width * newScale)));
	const int h = std::max (1, int (std::lround (height * newScale)));
	if (!surface || w != deviceWidth || h != deviceHeight || newScale != scale)
	{
		release ();
		surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, w, h);
		deviceWidth = w;
		deviceHeight = h;
		scale = newScale;
		auto representation = IPlatformBitmap::createFromSurface (surface);
		representation->setScaleFactor (scale);
		bitmap = makeOwned<CBitmap> (representation);
	}
	// Cairo requires a flush before its pixels are touched directly, paired with the mark_dirty in
	// finish.
	cairo_surface_flush (surface);
	pixels = reinterpret_cast<uint32_t*> (cairo_image_surface_get_data (surface));
	stride = cairo_image_surface_get_stride (surface) / 4;
	if (pixels)
		std::memset (pixels, 0, size_t (stride) * size_t (deviceHeight) * 4);
}

int TraceCanvas::toDevice (double logical) const
{
	// Rectangles sharing a logical edge share the device edge too, with no gap or overlap: at
	// scale 1.5, [0, 1) covers pixels 0 and 1, and [1, 2) covers pixel 2.
	return int (std::floor (logical * scale + 0.5));
}

void TraceCanvas::fill (double left, double top, double right, double bottom, const CColor& colour)
{
	if (!pixels || colour.alpha == 0)
		return;
	const int x0 = std::max (0, toDevice (left));
	const int x1 = std::min (deviceWidth, toDevice (right));
	const int y0 = std::max (0, toDevice (top));
	const int y1 = std::min (deviceHeight, toDevice (bottom));
	// std::fill needs an ordered range; an empty y range simply skips the loop.
	if (x0 >= x1)
		return;
	const uint32_t source = premultiplied (colour);
	for (int y = y0; y < y1; ++y)
	{
		uint32_t* row = pixels + size_t (y) * size_t (stride);
		if (colour.alpha == 255)
			std::fill (row + x0, row + x1, source);
		else
			for (int x = x0; x < x1; ++x)
				row[x] = over (source, row[x]);
	}
}

CBitmap* TraceCanvas::finish ()
{
	if (surface)
		cairo_surface_mark_dirty (surface);
	return bitmap;
}
