// The moving circles behind the scope display: instrument-like rings whose bright arc grows from the bottom up
// both sides as the value rises, with a rim glow that brightens with it. Large: cyan, middle: crimson, small: green.

#include "Painters.h"
#include "Paint.h"

#include <cmath>

namespace Ondrel3::Skin {

namespace {

void paintRing(cairo_t* cr, const FrameInfo& frame, Rgb colour, double arcWidth)
{
    const double cx = frame.width / 2.0;
    const double cy = frame.height / 2.0;
    const double glowSpread = 5.0;
    const double radius = cx - (arcWidth + glowSpread) / 2.0 - 1.0;
    const double value = frame.position();

    // Rim light inside the ring.
    cairo_pattern_t* rim = cairo_pattern_create_radial(cx, cy, radius * 0.55, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(rim, 0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(rim, 1, colour.r, colour.g, colour.b, 0.015 + 0.05 * value);
    cairo_set_source(cr, rim);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);

    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    setColour(cr, colour, 0.22);
    cairo_stroke(cr);

    // Scale ticks and two faint inner rings.
    const int ticks = radius > 120 ? 48 : radius > 70 ? 32 : 24;
    cairo_set_line_width(cr, 1.0);
    for (int i = 0; i < ticks; ++i) {
        const double angle = 2 * M_PI * i / ticks;
        const double inner = radius - (i % 4 == 0 ? 7.0 : 4.0);
        cairo_move_to(cr, cx + std::cos(angle) * inner, cy + std::sin(angle) * inner);
        cairo_line_to(cr, cx + std::cos(angle) * (radius - 1.5), cy + std::sin(angle) * (radius - 1.5));
        setColour(cr, colour, i % 4 == 0 ? 0.16 : 0.07);
        cairo_stroke(cr);
    }
    cairo_set_dash(cr, (const double[]) {2.0, 5.0}, 2, 0);
    cairo_arc(cr, cx, cy, radius * 0.78, 0, 2 * M_PI);
    setColour(cr, colour, 0.10);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_arc(cr, cx, cy, radius * 0.56, 0, 2 * M_PI);
    setColour(cr, colour, 0.05);
    cairo_stroke(cr);

    // The value arc, symmetric about the bottom.
    const double half = M_PI * std::fmax(value, 0.012);
    cairo_arc(cr, cx, cy, radius, M_PI / 2 - half, M_PI / 2 + half);
    strokeGlow(cr, colour, arcWidth, glowSpread, 0.26 + 0.26 * value);
    cairo_new_path(cr);
    for (double angle : {M_PI / 2 - half, M_PI / 2 + half}) {
        const double x = cx + std::cos(angle) * radius;
        const double y = cy + std::sin(angle) * radius;
        softLight(cr, x, y, arcWidth * 3.0, colour, 0.35);
        cairo_arc(cr, x, y, arcWidth * 0.9, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_fill(cr);
    }
}

} // namespace

void paintBigCircle(cairo_t* cr, const FrameInfo& frame) { paintRing(cr, frame, Palette::cyan, 2.0); }

void paintMiddleCircle(cairo_t* cr, const FrameInfo& frame) { paintRing(cr, frame, Palette::crimson, 1.8); }

void paintSmallCircle(cairo_t* cr, const FrameInfo& frame) { paintRing(cr, frame, Palette::green, 1.6); }

} // namespace Ondrel3::Skin
