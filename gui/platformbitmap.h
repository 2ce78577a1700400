// One pixel representation of a bitmap: a PNG file or a cairo image, with the scale factor at
// which it matches the bitmap's logical size. A file is decoded only when first drawn.
#pragma once

#include "gui/cbaseobject.h"
#include "gui/cpoint.h"

#include <cairo.h>
#include <cstddef>
#include <string>

namespace VSTGUI {

class IPlatformBitmap : public CBaseObject
{
public:
	/** Reads only the PNG header; answers null when the file is missing or not a PNG. */
	static SharedPointer<IPlatformBitmap> createFromPath (const std::string& path);
	/** Takes a reference on an image surface (ARGB32). */
	static SharedPointer<IPlatformBitmap> createFromSurface (cairo_surface_t* surface);

	~IPlatformBitmap () override;

	/** Size in pixels. */
	CPoint getSize () const { return size; }
	double getScaleFactor () const { return scaleFactor; }
	void setScaleFactor (double factor) { scaleFactor = factor > 0. ? factor : 1.; }

	/** The decoded image, or null when decoding failed. Decodes on the first call. */
	cairo_surface_t* getSurface ();
	bool isDecoded () const { return surface != nullptr; }
	/** Frees the decoded pixels of a representation read from a file; the next draw decodes it
	    again. Representations made from a surface keep theirs. */
	void releaseDecoded ();

	/** Bytes of pixel memory held by all decoded representations alive now. */
	static size_t decodedBytes ();
	/** Representations alive now, decoded or not: a leak check for editors that come and go. */
	static size_t liveCount ();

private:
	IPlatformBitmap ();

	std::string path;
	CPoint size;
	double scaleFactor {1.};
	cairo_surface_t* surface {nullptr};
	bool decodeFailed {false};
};

using PlatformBitmapPtr = SharedPointer<IPlatformBitmap>;

} // namespace VSTGUI
