// The pixels a frame is painted into before they reach the screen: an RGB image the size of the
// frame's window, of which only the invalid area is redrawn.
#pragma once

#include "gui/crect.h"

#include <cairo.h>

namespace VSTGUI {

class CFrame;

class BackBuffer
{
public:
	BackBuffer () = default;
	~BackBuffer ();
	BackBuffer (const BackBuffer&) = delete;
	BackBuffer& operator= (const BackBuffer&) = delete;

	/** A new image of at least 1 x 1 pixels; all of it is invalid. */
	void resize (int width, int height);
	int getWidth () const { return width; }
	int getHeight () const { return height; }
	cairo_surface_t* getSurface () const { return surface; }

	void invalidate (const CRect& rect) { dirty.unite (rect); }
	/** Draws the invalid area of frame (window pixels) and answers it; empty when nothing was. */
	CRect paint (CFrame& frame);

private:
	cairo_surface_t* surface {nullptr};
	int width {0};
	int height {0};
	CRect dirty;
};

} // namespace VSTGUI
