// The knob: a dark machined cap with a white pointer inside a 270-degree track whose green arc shows the value.
// Frame 0 is the bottom of the travel, the last frame the top.

#include "Painters.h"
#include "Paint.h"

#include <cmath>

namespace Ondrel3::Skin {

namespace {

constexpr double kStartAngle = 0.75 * M_PI; // lower left
constexpr double kSweep = 1.5 * M_PI;       // to lower right, clockwise through the top

void paintTrack(cairo_t* cr, double cx, double cy, double radius, double value)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.4);
    cairo_arc(cr, cx, cy, radius, kStartAngle, kStartAngle + kSweep);
    cairo_set_source_rgba(cr, 0.02, 0.025, 0.03, 0.92);
    cairo_stroke(cr);
    // A faint lip on the inside of the groove.
    cairo_set_line_width(cr, 0.8);
    cairo_arc(cr, cx, cy, radius - 2.2, kStartAngle, kStartAngle + kSweep);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
    cairo_stroke(cr);

    const double end = kStartAngle + kSweep * value;
    if (value > 0.0) {
        cairo_arc(cr, cx, cy, radius, kStartAngle, end);
        strokeGlow(cr, Palette::green, 2.4, 4.0, 1.0);
        cairo_new_path(cr);
    } else {
        cairo_arc(cr, cx + radius * std::cos(kStartAngle), cy + radius * std::sin(kStartAngle), 1.3, 0, 2 * M_PI);
        setColour(cr, Palette::greenDeep, 0.9);
        cairo_fill(cr);
    }
}

void paintCap(cairo_t* cr, double cx, double cy)
{
    softLight(cr, cx, cy + 3.0, 27.0, {0, 0, 0}, 0.75);

    // Bezel: light from above, so the rim is bright at the top and dark at the bottom.
    cairo_arc(cr, cx, cy, 22.5, 0, 2 * M_PI);
    setVerticalGradient(cr, cy - 22.5, cy + 22.5, Palette::bezelLight, Palette::bezelDark);
    cairo_fill(cr);

    cairo_arc(cr, cx, cy, 20.5, 0, 2 * M_PI);
    setVerticalGradient(cr, cy - 20.5, cy + 20.5, Palette::capTop, Palette::capBottom);
    cairo_fill(cr);

    // Concentric machining rings and a soft sheen on the face.
    cairo_set_line_width(cr, 0.5);
    for (double r = 4.0; r < 19.0; r += 2.5) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.025);
        cairo_stroke(cr);
    }
    softLight(cr, cx - 4.0, cy - 8.0, 16.0, {1, 1, 1}, 0.07);

    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, cx, cy, 20.0, 1.1 * M_PI, 1.9 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_stroke(cr);
}

void paintPointer(cairo_t* cr, double cx, double cy, double value)
{
    const double angle = kStartAngle + kSweep * value;
    const double dx = std::cos(angle);
    const double dy = std::sin(angle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + dx * 8.0, cy + dy * 8.0 + 0.8);
    cairo_line_to(cr, cx + dx * 17.0, cy + dy * 17.0 + 0.8);
    cairo_set_line_width(cr, 3.2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + dx * 8.0, cy + dy * 8.0);
    cairo_line_to(cr, cx + dx * 17.0, cy + dy * 17.0);
    cairo_set_line_width(cr, 2.6);
    setColour(cr, Palette::ink);
    cairo_stroke(cr);
}

} // namespace

void paintKnob(cairo_t* cr, const FrameInfo& frame)
{
    const double cx = frame.width / 2.0;
    const double cy = frame.height / 2.0;
    const double value = frame.position();
    paintTrack(cr, cx, cy, cx - 5.0, value);
    paintCap(cr, cx, cy);
    paintPointer(cr, cx, cy, value);
}

} // namespace Ondrel3::Skin
