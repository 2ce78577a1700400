#pragma once
// Renders a skin image at one scale into a cairo image surface and writes it as PNG.

#include "SkinCatalog.h"

#include <cairo.h>
#include <memory>
#include <string>

namespace Ondrel3::Skin {

struct SurfaceDeleter
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Pixel size of an image at a scale; false when it is not a whole number of pixels.
bool pixelSize(const SkinImage& image, double scale, int& width, int& height);

// All frames painted into one ARGB surface of the image's pixel size; null when the size is not whole or too large
// for cairo.
Surface renderSkinImage(const SkinImage& image, double scale);

// Renders and writes `directory/skinFileName(image, scale)`; returns an error text, empty on success.
std::string writeSkinImage(const SkinImage& image, const Scale& scale, const std::string& directory);

} // namespace Ondrel3::Skin
