// Line icons: the settings (menu) button, the menu check mark and the two selector icons.

#include "Painters.h"
#include "Paint.h"

#include <cmath>

namespace Ondrel3::Skin {

namespace {

// Ends with a stroke that clears the path, so callers can give each segment its own colour and
// width by calling this after every one.
void strokeLine(cairo_t* cr, Rgb colour, double alpha, double width)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    setColour(cr, colour, alpha);
    cairo_stroke(cr);
}

} // namespace

void paintMenuBurger(cairo_t* cr, const FrameInfo& frame)
{
    const double left = 4, right = frame.width - 4;
    // Each bar is drawn twice, first a half-transparent black copy 0.8 lower as a shadow, then the
    // light bar over it. Rows are fixed, while the length follows the frame width.
    for (double y : {5.0, 10.0, 15.0}) {
        cairo_move_to(cr, left, y + 0.8);
        cairo_line_to(cr, right, y + 0.8);
        strokeLine(cr, {0, 0, 0}, 0.5, 2.2);
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, right, y);
        strokeLine(cr, Palette::ink, 0.9, 2.2);
    }
}

void paintCheckmark(cairo_t* cr, const FrameInfo& frame)
{
    const double s = frame.width / 12.0;
    cairo_move_to(cr, 2.2 * s, 6.4 * s);
    cairo_line_to(cr, 5.0 * s, 9.2 * s);
    cairo_line_to(cr, 10.0 * s, 2.8 * s);
    strokeLine(cr, Palette::green, 1.0, 2.0 * s);
}

// Three faders at different heights: "which parameter".
void paintMenuParam(cairo_t* cr, const FrameInfo& frame)
{
    // Vertical centres of the handles, left to right. The first handle, 3.2 high, therefore covers
    // y 10.9 to 14.1.
    const double handles[] = {12.5, 6.5, 10.0};
    for (int i = 0; i < 3; ++i) {
        const double x = 5.0 + 5.0 * i;
        cairo_move_to(cr, x, 3.5);
        cairo_line_to(cr, x, frame.height - 3.5);
        strokeLine(cr, Palette::inkDim, 0.8, 1.2);
        // The handle is filled after its track is stroked, so it hides the line behind it.
        roundedRect(cr, x - 2.2, handles[i] - 1.6, 4.4, 3.2, 1.0);
        setColour(cr, i == 1 ? Palette::green : Palette::ink);
        cairo_fill(cr);
    }
}

// A dial with a green hand: "how fast the steps run".
void paintMenuStepSpeed(cairo_t* cr, const FrameInfo& frame)
{
    const double cx = frame.width / 2, cy = frame.height / 2 + 0.5;
    // A 252-degree arc, open at the bottom.
    cairo_arc(cr, cx, cy, 7.0, 0.8 * M_PI, 2.2 * M_PI);
    strokeLine(cr, Palette::ink, 0.85, 1.4);
    for (int i = 0; i <= 4; ++i) {
        // Five ticks split the arc into quarters, both ends included: i = 0 gives 0.8 pi, i = 2
        // gives 1.5 pi, straight up, and i = 4 gives 2.2 pi.
        const double angle = 0.8 * M_PI + 1.4 * M_PI * i / 4;
        cairo_move_to(cr, cx + 4.2 * std::cos(angle), cy + 4.2 * std::sin(angle));
        cairo_line_to(cr, cx + 5.2 * std::cos(angle), cy + 5.2 * std::sin(angle));
        strokeLine(cr, Palette::inkDim, 0.9, 0.9);
    }
    // Points up and to the right at 45 degrees, about two thirds of the way along the scale.
    const double hand = 1.75 * M_PI;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 5.5 * std::cos(hand), cy + 5.5 * std::sin(hand));
    strokeLine(cr, Palette::green, 1.0, 1.6);
    // The hub comes last to cover the inner end of the hand.
    cairo_arc(cr, cx, cy, 1.4, 0, 2 * M_PI);
    setColour(cr, Palette::ink);
    cairo_fill(cr);
}

} // namespace Ondrel3::Skin
