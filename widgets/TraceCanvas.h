// A small software canvas for the scope traces: an image at the drawing's device resolution into
// which opaque-edged rectangles are blended directly, then drawn onto the panel as one bitmap.
// Hundreds of one-pixel dots cost far less this way than as as many vector fills.
#pragma once

#include "gui/cbitmap.h"
#include "gui/ccolor.h"

#include <cstdint>

class TraceCanvas
{
public:
	TraceCanvas () = default;
	~TraceCanvas ();
	TraceCanvas (const TraceCanvas&) = delete;
	TraceCanvas& operator= (const TraceCanvas&) = delete;

	/** Starts a picture of width x height logical pixels at scale device pixels each, all transparent. */
	void begin (double width, double height, double scale);
	/** Blends colour over the logical rectangle [left, right) x [top, bottom), clipped to the canvas. */
	void fill (double left, double top, double right, double bottom, const VSTGUI::CColor& colour);
	/** The picture, as a bitmap of the logical size whose one representation has the device pixels. */
	VSTGUI::CBitmap* finish ();

private:
	void release ();
	int toDevice (double logical) const;

	cairo_surface_t* surface {nullptr};
	VSTGUI::SharedPointer<VSTGUI::CBitmap> bitmap;
	uint32_t* pixels {nullptr};
	int stride {0}; // in pixels
	int deviceWidth {0};
	int deviceHeight {0};
	double scale {1.};
};
