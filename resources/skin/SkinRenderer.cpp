/*
 * Paints the frames of a skin image top to bottom into one surface and saves it as a PNG.
 * writeSkinImage() builds the path and calls renderSkinImage(), which first asks pixelSize()
 * whether the scaled size is whole. A null surface or a failed write becomes the returned error
 * text.
 */
#include "SkinRenderer.h"

#include <cmath>

namespace Ondrel3::Skin {

bool pixelSize(const SkinImage& image, double scale, int& width, int& height)
{
    const double w = image.width * scale;
    const double h = image.height() * scale;
    // Both sizes are written even when the result is false, and are then truncated: a height of 19
    // at 1.5 is 28.5, so 28 is stored and the size refused.
    width = int(w);
    height = int(h);
    return w == std::floor(w) && h == std::floor(h);
}

Surface renderSkinImage(const SkinImage& image, double scale)
{
    int width = 0;
    int height = 0;
    if (!pixelSize(image, scale, width, height) || width > kCairoMaxDimension || height > kCairoMaxDimension)
        return nullptr;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;

    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    for (int index = 0; index < image.frames; ++index) {
        // Keeps one painter's transform, clip and colour from reaching the next frame.
        cairo_save(cr);
        cairo_translate(cr, 0, double(index) * image.frameHeight);
        cairo_rectangle(cr, 0, 0, image.width, image.frameHeight);
        cairo_clip(cr);
        image.paint(cr, FrameInfo {index, image.frames, double(image.width), double(image.frameHeight)});
        cairo_restore(cr);
    }
    // An error sticks to the cairo context, so one check covers all frames; it has to come before
    // the destroy.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return ok ? std::move(surface) : nullptr;
}

std::string writeSkinImage(const SkinImage& image, const Scale& scale, const std::string& directory)
{
    const std::string path = directory + "/" + skinFileName(image, scale);
    Surface surface = renderSkinImage(image, scale.factor);
    if (!surface)
        return path + ": cannot render at this scale (size not whole or beyond the image limit)";
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        return path + ": " + cairo_status_to_string(status);
    return {};
}

} // namespace Ondrel3::Skin
