// The small command buttons: recall and clear on the sequencer page, close and help on the settings page.
// Every button has a resting look and a pressed or lit look.

#include "Painters.h"
#include "Paint.h"

#include <cmath>

namespace Ondrel3::Skin {

namespace {

// The gradient colours are listed as for a raised cap, top first; sunken makes paintBody swap them
// and leave out the edge highlight. paintBody does not read icon: callers hand it to the icon
// function themselves.
struct Face
{
    Rgb top, bottom, icon;
    bool sunken;
};

constexpr Face kResting {Palette::capTop, Palette::capBottom, Palette::inkDim, false};

// Builds the button from stacked fills: a near-black shape at full size, then the gradient one
// unit smaller, so a one-unit dark border stays visible. cairo_fill empties the path, which is why
// the outline is laid again before each layer.
void paintBody(cairo_t* cr, const FrameInfo& frame, const Face& face, bool round)
{
    const double w = frame.width, h = frame.height;
    // Adds the shape to the path without painting it. Corners tighten as the inset grows, 4.0 at
    // inset 0 and 3.5 at inset 1, to keep the border even. A round button takes its radius from
    // the shorter side, so it stays a circle inside a frame that is not square.
    auto outline = [&](double inset) {
        if (round)
            cairo_arc(cr, w / 2, h / 2, std::fmin(w, h) / 2 - inset, 0, 2 * M_PI);
        else
            roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 4.0 - inset / 2);
    };
    outline(0.0);
    setColour(cr, rgb(0x08090b));
    cairo_fill(cr);
    outline(1.0);
    if (face.sunken)
        setVerticalGradient(cr, 1, h - 1, face.bottom, face.top);
    else
        setVerticalGradient(cr, 1, h - 1, face.top, face.bottom);
    cairo_fill(cr);
    // Two copies of the same outline, 0.8 apart vertically, are filled with the even-odd rule.
    // Where they overlap they cancel, so only thin slivers along the top and bottom edges turn
    // light. The clip trims the lower copy, which would reach h - 0.7, to the gradient's edge at h
    // - 1.
    if (!face.sunken) {
        cairo_save(cr);
        outline(1.0);
        cairo_clip(cr);
        outline(1.5);
        // Cairo fixes path points with the transform in force when they are added, so this moves
        // only the second copy. The closing restore undoes the shift, the clip and the fill rule
        // together.
        cairo_translate(cr, 0, 0.8);
        outline(1.5);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.14);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Strokes whatever path the caller has built and leaves it empty, so each icon part needs its own
// path before the call.
void strokeIcon(cairo_t* cr, Rgb colour, double width)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    setColour(cr, colour);
    cairo_stroke(cr);
}

// A circular arrow turning back counter-clockwise: "give the lane back to its knob".
void recallIcon(cairo_t* cr, double cx, double cy, Rgb colour)
{
    const double r = 5.0;
    // Cairo's angles grow clockwise on screen because y points down. The arc runs from -63 to 225
    // degrees, which leaves a 72-degree gap at the top.
    const double start = -0.35 * M_PI, end = 1.25 * M_PI;
    cairo_arc(cr, cx, cy, r, start, end);
    strokeIcon(cr, colour, 1.7);
    // The head is attached to the arc's start, its upper-right end, at about (cx + 2.3, cy - 4.5).
    const double hx = cx + r * std::cos(start), hy = cy + r * std::sin(start);
    cairo_move_to(cr, hx - 3.6, hy - 1.2);
    cairo_line_to(cr, hx + 0.4, hy - 0.2);
    cairo_line_to(cr, hx - 0.6, hy + 3.8);
    strokeIcon(cr, colour, 1.7);
}

void crossIcon(cairo_t* cr, double cx, double cy, double size, Rgb colour, double width)
{
    cairo_move_to(cr, cx - size, cy - size);
    cairo_line_to(cr, cx + size, cy + size);
    cairo_move_to(cr, cx + size, cy - size);
    cairo_line_to(cr, cx - size, cy + size);
    strokeIcon(cr, colour, width);
}

void questionIcon(cairo_t* cr, double cx, double cy, Rgb colour)
{
    setColour(cr, colour);
    centredText(cr, "?", cx, cy, 14.0, true);
}

} // namespace

void paintRecall(cairo_t* cr, const FrameInfo& frame)
{
    paintBody(cr, frame, kResting, false);
    recallIcon(cr, frame.width / 2, frame.height / 2, kResting.icon);
}

void paintRecallOn(cairo_t* cr, const FrameInfo& frame)
{
    const Face lit {rgb(0xffc766), rgb(0xe88a12), rgb(0x2b1800), false};
    paintBody(cr, frame, lit, false);
    // The glow goes between body and icon, so it brightens the cap without washing out the dark
    // arrow.
    softLight(cr, frame.width / 2, frame.height / 2, 10.0, {1, 1, 0.85}, 0.35);
    recallIcon(cr, frame.width / 2, frame.height / 2, lit.icon);
}

void paintClear(cairo_t* cr, const FrameInfo& frame)
{
    paintBody(cr, frame, kResting, false);
    crossIcon(cr, frame.width / 2, frame.height / 2, 3.8, kResting.icon, 1.8);
}

void paintClearPressed(cairo_t* cr, const FrameInfo& frame)
{
    const Face pressed {rgb(0x3a1620), rgb(0x1c0b10), Palette::crimson, true};
    paintBody(cr, frame, pressed, false);
    // Half a unit lower than in the resting look, so the cross seems to sink with the cap.
    crossIcon(cr, frame.width / 2, frame.height / 2 + 0.5, 3.8, pressed.icon, 1.8);
}

void paintQuit(cairo_t* cr, const FrameInfo& frame)
{
    paintBody(cr, frame, kResting, true);
    crossIcon(cr, frame.width / 2, frame.height / 2, 4.0, Palette::ink, 1.8);
}

void paintQuitPressed(cairo_t* cr, const FrameInfo& frame)
{
    // Because the face is sunken, the darker second colour ends up at the top and the brighter
    // first one at the bottom.
    const Face pressed {rgb(0xe0406a), rgb(0x9a1f3e), Palette::ink, true};
    paintBody(cr, frame, pressed, true);
    crossIcon(cr, frame.width / 2, frame.height / 2 + 0.5, 4.0, pressed.icon, 1.8);
}

void paintHelp(cairo_t* cr, const FrameInfo& frame)
{
    paintBody(cr, frame, kResting, true);
    questionIcon(cr, frame.width / 2, frame.height / 2, Palette::ink);
}

void paintHelpPressed(cairo_t* cr, const FrameInfo& frame)
{
    const Face pressed {Palette::green, Palette::greenDeep, rgb(0x06251a), true};
    paintBody(cr, frame, pressed, true);
    questionIcon(cr, frame.width / 2, frame.height / 2 + 0.5, pressed.icon);
}

} // namespace Ondrel3::Skin
