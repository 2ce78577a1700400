/*
 * Creates bitmap representations from PNG files or existing cairo surfaces and decodes the files
 * lazily. Creation from a path reads just the header for the size; getSurface decodes on demand
 * and releaseDecoded gives the pixels back. Two atomic counters follow the decoded bytes and the
 * living objects, so whatever sets or clears a surface must adjust the byte count too.
 */
#include "gui/platformbitmap.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>

namespace VSTGUI {

namespace {
std::atomic<size_t> liveDecodedBytes {0};
std::atomic<size_t> liveRepresentations {0};

// Uses the stride, which includes row padding. A 100 x 50 ARGB32 image with a stride of 400 counts
// as 20000 bytes.
size_t surfaceBytes (cairo_surface_t* surface)
{
	return static_cast<size_t> (cairo_image_surface_get_stride (surface)) *
	       static_cast<size_t> (cairo_image_surface_get_height (surface));
}

uint32_t readBigEndian32 (const unsigned char* bytes)
{
	return (uint32_t (bytes[0]) << 24) | (uint32_t (bytes[1]) << 16) | (uint32_t (bytes[2]) << 8) | uint32_t (bytes[3]);
}

// Signature, then the IHDR chunk: length, type, width and height as big-endian 32-bit values.
bool readPngSize (const std::string& path, uint32_t& width, uint32_t& height)
{
	static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
	// 24 bytes reach exactly to the end of the height: 8 signature, 4 length, 4 type, 4 width and
	// 4 height. A shorter file fails the read.
	std::array<unsigned char, 24> header {};
	std::ifstream file (path, std::ios::binary);
	if (!file.read (reinterpret_cast<char*> (header.data ()), header.size ()))
		return false;
	if (std::memcmp (header.data (), signature, sizeof (signature)) != 0 ||
	    std::memcmp (header.data () + 12, "IHDR", 4) != 0)
		return false;
	width = readBigEndian32 (header.data () + 16);
	height = readBigEndian32 (header.data () + 20);
	// cairo's image limit; anything larger cannot be drawn.
	return width > 0 && height > 0 && width <= 32767 && height <= 32767;
}
} // namespace

PlatformBitmapPtr IPlatformBitmap::createFromPath (const std::string& path)
{
	uint32_t width = 0;
	uint32_t height = 0;
	if (path.empty () || !readPngSize (path, width, height))
		return nullptr;
	auto bitmap = owned (new IPlatformBitmap);
	bitmap->path = path;
	bitmap->size = CPoint (width, height);
	return bitmap;
}

PlatformBitmapPtr IPlatformBitmap::createFromSurface (cairo_surface_t* surface)
{
	if (!surface || cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS ||
	    cairo_surface_get_type (surface) != CAIRO_SURFACE_TYPE_IMAGE)
		return nullptr;
	auto bitmap = owned (new IPlatformBitmap);
	// The caller keeps its own reference; this one is dropped in the destructor.
	bitmap->surface = cairo_surface_reference (surface);
	bitmap->size = CPoint (cairo_image_surface_get_width (surface), cairo_image_surface_get_height (surface));
	liveDecodedBytes += surfaceBytes (surface);
	return bitmap;
}

IPlatformBitmap::IPlatformBitmap ()
{
	++liveRepresentations;
}

IPlatformBitmap::~IPlatformBitmap ()
{
	--liveRepresentations;
	if (surface)
	{
		liveDecodedBytes -= surfaceBytes (surface);
		cairo_surface_destroy (surface);
	}
}

// The returned surface stays owned by the bitmap, and releaseDecoded may free it.
cairo_surface_t* IPlatformBitmap::getSurface ()
{
	// A failed decode is remembered, so a bad file is not read again at every draw.
	if (surface || decodeFailed)
		return surface;
	cairo_surface_t* decoded = cairo_image_surface_create_from_png (path.c_str ());
	// The size must still match the header's, since getSize has already reported that to callers.
	if (cairo_surface_status (decoded) != CAIRO_STATUS_SUCCESS ||
	    cairo_image_surface_get_width (decoded) != static_cast<int> (size.x) ||
	    cairo_image_surface_get_height (decoded) != static_cast<int> (size.y))
	{
		// A file changed or damaged since its header was read draws as nothing.
		cairo_surface_destroy (decoded);
		decodeFailed = true;
		return nullptr;
	}
	surface = decoded;
	liveDecodedBytes += surfaceBytes (surface);
	return surface;
}

void IPlatformBitmap::releaseDecoded ()
{
	// An empty path means there is no file to decode again, so those pixels must stay.
	if (!surface || path.empty ())
		return;
	// The byte count is read from the surface, so it has to be subtracted before the surface is
	// destroyed.
	liveDecodedBytes -= surfaceBytes (surface);
	cairo_surface_destroy (std::exchange (surface, nullptr));
}

size_t IPlatformBitmap::decodedBytes ()
{
	return liveDecodedBytes.load ();
}

size_t IPlatformBitmap::liveCount ()
{
	return liveRepresentations.load ();
}

} // namespace VSTGUI
