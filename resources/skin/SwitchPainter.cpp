// The round latching switch (off, held, on) with its centre light, and the drop-down field of the selectors.

#include "Painters.h"
#include "Paint.h"

#include <cmath>

namespace Ondrel3::Skin {

namespace {

enum class SwitchLook
{
    Off,
    Pressed,
    On
};

// Paints from the outside in, each disc covering the middle of the one before: in a 20 x 20 frame
// the recess has radius 9.5, the cap 7.9 and the light about 3.3.
void paintSwitch(cairo_t* cr, const FrameInfo& frame, SwitchLook look)
{
    const double cx = frame.width / 2.0;
    const double cy = frame.height / 2.0;
    const double outer = std::fmin(cx, cy) - 0.5;

    // Recess: dark at the top, a lit lip at the bottom.
    cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
    setVerticalGradient(cr, cy - outer, cy + outer, rgb(0x07080a), rgb(0x3a3f47));
    cairo_fill(cr);

    const double cap = outer - 1.6;
    cairo_arc(cr, cx, cy, cap, 0, 2 * M_PI);
    // Swapping the ends of the gradient turns the lighting upside down, which makes the held cap
    // look sunken.
    if (look == SwitchLook::Pressed)
        setVerticalGradient(cr, cy - cap, cy + cap, Palette::capBottom, Palette::capTop);
    else
        setVerticalGradient(cr, cy - cap, cy + cap, Palette::capTop, Palette::capBottom);
    cairo_fill(cr);
    if (look != SwitchLook::Pressed) {
        cairo_set_line_width(cr, 0.8);
        // Cairo's angles run clockwise on screen with 1.5 pi at the top, so this arc is a
        // highlight along the cap's upper edge.
        cairo_arc(cr, cx, cy, cap - 0.5, 1.15 * M_PI, 1.85 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
        cairo_stroke(cr);
    }

    const double led = cap * 0.42;
    if (look == SwitchLook::On) {
        // The glow goes first so that the light itself lies on top of it.
        softLight(cr, cx, cy, cap, Palette::green, 0.55);
        cairo_arc(cr, cx, cy, led, 0, 2 * M_PI);
        setRadialGradient(cr, cx - led * 0.3, cy - led * 0.3, 0, led, {0.85, 1, 0.93}, 1.0, Palette::green, 1.0);
        cairo_fill(cr);
    } else {
        cairo_arc(cr, cx, cy, led, 0, 2 * M_PI);
        setColour(cr, look == SwitchLook::Pressed ? rgb(0x1c5e46) : rgb(0x0e2a20));
        // Keeps the path so that the stroke outlines the same circle.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.6);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_stroke(cr);
    }
}

} // namespace

void paintPushOff(cairo_t* cr, const FrameInfo& frame) { paintSwitch(cr, frame, SwitchLook::Off); }

void paintPushPressed(cairo_t* cr, const FrameInfo& frame) { paintSwitch(cr, frame, SwitchLook::Pressed); }

void paintPushGreen(cairo_t* cr, const FrameInfo& frame) { paintSwitch(cr, frame, SwitchLook::On); }

// The selector shows black text on its left and draws white arrows in its right 22 pixels, so the field is light
// and the arrow strip dark.
void paintDropDown(cairo_t* cr, const FrameInfo& frame)
{
    const double w = frame.width;
    const double h = frame.height;
    // At the catalogue width of 120 the arrow strip starts at 98.
    const double split = w - 22.0;
    roundedRect(cr, 0, 0, w, h, 3.5);
    setColour(cr, rgb(0x0a0b0d));
    cairo_fill(cr);

    cairo_save(cr);
    // The clip is inset by 1 pixel with its radius reduced by the same 1, so the dark base remains
    // as an even border and the square fills below get rounded corners.
    roundedRect(cr, 1, 1, w - 2, h - 2, 2.5);
    cairo_clip(cr);
    cairo_rectangle(cr, 1, 1, split - 1, h - 2);
    setVerticalGradient(cr, 1, h - 1, Palette::lcdTop, Palette::lcdBottom);
    cairo_fill(cr);
    cairo_rectangle(cr, 1, 1, split - 1, 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
    cairo_rectangle(cr, split, 1, w - split - 1, h - 2);
    setVerticalGradient(cr, 1, h - 1, Palette::capTop, Palette::capBottom);
    cairo_fill(cr);
    // Drawn after both fills, which would otherwise cover the dividing line and the highlight
    // beside it.
    cairo_rectangle(cr, split, 1, 1, h - 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_fill(cr);
    cairo_rectangle(cr, split + 1, 1, w - split - 2, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace Ondrel3::Skin
