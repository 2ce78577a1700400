/*
 * Wraps cairo in the drawing steps that the painters combine. Some helpers only prepare the
 * context, by setting the source or adding to the path, and leave the fill or stroke to the
 * caller; others paint at once. Most changes to source, font or path outlast the call, so the
 * order of calls matters. The grain step differs from the rest: it edits the surface's pixels
 * directly and so must follow the drawing it is meant to texture.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Ondrel3::Skin {

void setColour(cairo_t* cr, Rgb colour, double alpha)
{
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Limits the radius to half the shorter side so the corner arcs cannot overlap: a 10 by 6 box
    // with radius 5 gets 3.
    const double r = std::fmin(radius, std::fmin(w, h) / 2.0);
    // Starts a separate sub-path; otherwise cairo would draw a line from the current point to the
    // first arc. Cairo joins the arcs with straight lines, which form the sides, and closing the
    // path adds the top edge.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, gradient);
    // The context holds its own reference to the pattern, so this releases only the local one.
    cairo_pattern_destroy(gradient);
}

void setRadialGradient(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb inner, double innerAlpha, Rgb outer,
                       double outerAlpha)
{
    // Both circles share a centre. Inside r0 the inner colour is flat, and beyond r1 the outer
    // colour carries on.
    cairo_pattern_t* gradient = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, inner.r, inner.g, inner.b, innerAlpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1, outer.r, outer.g, outer.b, outerAlpha);
    cairo_set_source(cr, gradient);
    cairo_pattern_destroy(gradient);
}

void strokeGlow(cairo_t* cr, Rgb colour, double coreWidth, double spread, double alpha)
{
    constexpr int passes = 6;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Passes narrow from the full spread towards the core and overlap, so light builds up near the
    // line. With core 2.4, spread 4 and alpha 1, the first is 6.4 wide at 0.04 and the last about
    // 3.07 wide at 0.22.
    for (int i = passes; i >= 1; --i) {
        const double t = double(i) / passes;
        cairo_set_line_width(cr, coreWidth + spread * t);
        setColour(cr, colour, alpha * 0.22 * (1.0 - t) + alpha * 0.04);
        cairo_stroke_preserve(cr);
    }
    cairo_set_line_width(cr, coreWidth);
    setColour(cr, colour, alpha);
    cairo_stroke_preserve(cr);
    // Restores line width, cap and source, but the path is not part of cairo's saved state. A
    // caller that is done with it must clear it.
    cairo_restore(cr);
}

void softLight(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha)
{
    cairo_pattern_t* light = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(light, 0, colour.r, colour.g, colour.b, alpha);
    // Falling to 35 percent before the halfway point gives a bright core with a long, faint edge.
    // An alpha of 0.35 is already about 0.12 at 45 percent of the radius.
    cairo_pattern_add_color_stop_rgba(light, 0.45, colour.r, colour.g, colour.b, alpha * 0.35);
    cairo_pattern_add_color_stop_rgba(light, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, light);
    // The arc joins any path still open, which would then be filled too, so call this with an
    // empty path.
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

void softShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread, double alpha)
{
    constexpr int steps = 8;
    // The nested shapes overlap, so darkness grows inwards. The outermost ring gets one layer of
    // alpha / 8; the middle gets all eight, which blend to slightly less than alpha: 0.8 gives
    // about 0.57.
    for (int i = steps; i >= 1; --i) {
        const double grow = spread * double(i) / steps;
        roundedRect(cr, x - grow, y - grow, w + 2 * grow, h + 2 * grow, radius + grow);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
        cairo_fill(cr);
    }
}

void addGrain(cairo_t* cr, double w, double h, int amount)
{
    // Pixels are addressed in device space, so the area is converted first: at scale 2, a width of
    // 600 covers 1200 pixels. The grain itself stays one device pixel fine at any scale.
    double x0 = 0, y0 = 0, x1 = w, y1 = h;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    cairo_surface_t* target = cairo_get_target(cr);
    // Pending drawing has to reach the memory before it is read and changed directly.
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    if (!data || amount <= 0)
        return;
    const int left = std::max(0, int(std::lround(x0)));
    const int top = std::max(0, int(std::lround(y0)));
    const int right = std::min(width, int(std::lround(x1)));
    const int bottom = std::min(height, int(std::lround(y1)));
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = left; x < right; ++x) {
            uint32_t pixel = row[x];
            // Skips pixels that are not fully opaque. Colours are stored premultiplied, and an
            // offset could push a channel above its alpha.
            if ((pixel >> 24) != 0xff)
                continue;
            // A fixed hash of the position, so every build draws the same grain.
            uint32_t hash = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            hash = (hash ^ (hash >> 13)) * 1274126177u;
            // Maps the hash's top byte to -amount..amount. With amount 2, byte 7 gives 7 % 5 - 2 =
            // 0. The same offset goes to all three channels, so the grain changes brightness
            // evenly.
            const int offset = int(hash >> 24) % (2 * amount + 1) - amount;
            uint32_t result = 0xff000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                // Clamping keeps a channel from spilling into its neighbour: 254 + 2 stays at 255.
                const int channel = std::clamp(int((pixel >> shift) & 0xff) + offset, 0, 255);
                result |= uint32_t(channel) << shift;
            }
            row[x] = result;
        }
    }
    // Tells cairo the pixels changed behind its back, so that it drops anything it has cached for
    // the surface.
    cairo_surface_mark_dirty(target);
}

void centredText(cairo_t* cr, const char* text, double cx, double cy, double size, bool bold)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // Text is placed by its origin, not its ink, so the bearings are subtracted. With cx 20, width
    // 8 and x_bearing 1, the origin is 15 and the ink spans 16 to 24.
    cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing, cy - extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, text);
}

} // namespace Ondrel3::Skin
