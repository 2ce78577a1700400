#include "gui/backbuffer.h"

#include "gui/cdrawcontext.h"
#include "gui/cframe.h"

#include <algorithm>

namespace VSTGUI {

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
	dirty = CRect (0, 0, width, height);
}

CRect BackBuffer::paint (CFrame& frame)
{
	CRect area (dirty);
	area.makeIntegral ().bound (CRect (0, 0, width, height));
	dirty = CRect ();
	if (area.isEmpty () || !surface)
		return CRect ();
	cairo_t* cr = cairo_create (surface);
	cairo_rectangle (cr, area.left, area.top, area.getWidth (), area.getHeight ());
	cairo_set_source_rgb (cr, 0., 0., 0.);
	cairo_fill (cr);
	{
		CDrawContext context (cr, area);
		context.setContentScaleFactor (frame.getScaleFactor ());
		frame.platformDrawRect (&context, area);
	}
	cairo_destroy (cr);
	cairo_surface_flush (surface);
	return area;
}

} // namespace VSTGUI
