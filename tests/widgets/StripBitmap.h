// An in-memory film strip for widget tests: frames of one colour each, so a drawn frame can be
// told apart by its pixels.
#pragma once

#include "gui/cbitmap.h"

#include <cairo.h>

/** A width x frameHeight * frames bitmap whose frame k is filled with grey level k. */
inline VSTGUI::SharedPointer<VSTGUI::CBitmap> makeStrip (int width, int frameHeight, int frames)
{
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, width, frameHeight * frames);
	cairo_t* cr = cairo_create (surface);
	for (int k = 0; k < frames; ++k)
	{
		const double level = double (k % 256) / 255.;
		cairo_set_source_rgba (cr, level, level, level, 1.);
		cairo_rectangle (cr, 0, k * frameHeight, width, frameHeight);
		cairo_fill (cr);
	}
	cairo_destroy (cr);
	auto bitmap = VSTGUI::makeOwned<VSTGUI::CBitmap> (VSTGUI::IPlatformBitmap::createFromSurface (surface));
	cairo_surface_destroy (surface);
	return bitmap;
}
