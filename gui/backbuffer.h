// The pixels a frame is painted into before they reach the screen: an RGB image the size of the
// frame's window, of which only the invalid areas are redrawn. Invalid areas are kept apart (a few
// rectangles) unless merging them wastes little, so a step marker at the top and a dot at the
// bottom repaint as two small areas, not the whole panel between them.
#pragma once

#include "gui/crect.h"

#include <cairo.h>
#include <vector>

namespace VSTGUI {

class CFrame;

class BackBuffer
{
public:
	static constexpr size_t kMaxAreas = 8;

	BackBuffer () = default;
	~BackBuffer ();
	BackBuffer (const BackBuffer&) = delete;
	BackBuffer& operator= (const BackBuffer&) = delete;

	/** A new image of at least 1 x 1 pixels; all of it is invalid. */
	void resize (int width, int height);
	int getWidth () const { return width; }
	int getHeight () const { return height; }
	cairo_surface_t* getSurface () const { return surface; }

	/** Marks rect (window pixels) for the next paint. */
	void invalidate (const CRect& rect);
	/** The areas invalid now, in window pixels. */
	const std::vector<CRect>& getInvalidAreas () const { return dirty; }
	/** Draws the invalid areas of frame and answers them (none when nothing was invalid). */
	std::vector<CRect> paint (CFrame& frame);

private:
	void paintArea (CFrame& frame, const CRect& area);

	cairo_surface_t* surface {nullptr};
	int width {0};
	int height {0};
	std::vector<CRect> dirty;
};

} // namespace VSTGUI
