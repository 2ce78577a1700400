// The two panels: the main background (scope display, knob wells, switch strip) and the header with the
// sequencer's step field. Positions follow the editor's layout in logical pixels.

#include "Painters.h"
#include "Paint.h"

#include <cmath>

namespace Ondrel3::Skin {

namespace {

constexpr double kStepWidth = 600.0 / 32.0;

// A full-width recessed band: an inner shadow falling from its top edge, a bright lip along its bottom edge.
void paintRecessEdges(cairo_t* cr, double top, double bottom, double shadowDepth, double shadowAlpha, double lipAlpha)
{
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, top, 0, top + shadowDepth);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, shadowAlpha);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
    cairo_set_source(cr, shade);
    cairo_rectangle(cr, 0, top, 600, shadowDepth);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_rectangle(cr, 0, bottom, 600, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, lipAlpha);
    cairo_fill(cr);
}

// The two oscilloscope traces share one recessed display, 0..600 wide, from y 176 to 296.
void paintScopeDisplay(cairo_t* cr)
{
    constexpr double top = 176, bottom = 296, divider = 236;
    cairo_rectangle(cr, 0, top, 600, bottom - top);
    setColour(cr, Palette::screen);
    cairo_fill(cr);

    // Each trace gets a faint light of its own colour.
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, 600, divider - top);
    cairo_clip(cr);
    cairo_scale(cr, 1.0, 0.18);
    softLight(cr, 300, (top + divider) / 2 / 0.18, 380, Palette::cyan, 0.10);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, divider, 600, bottom - divider);
    cairo_clip(cr);
    cairo_scale(cr, 1.0, 0.18);
    softLight(cr, 300, (divider + bottom) / 2 / 0.18, 380, Palette::crimson, 0.08);
    cairo_restore(cr);

    // Grid: one column per sequencer step, stronger on every beat.
    cairo_set_line_width(cr, 1.0);
    for (int i = 1; i < 32; ++i) {
        const double x = std::round(i * kStepWidth) + 0.5;
        cairo_move_to(cr, x, top + 2);
        cairo_line_to(cr, x, bottom - 2);
        cairo_set_source_rgba(cr, 1, 1, 1, i % 4 == 0 ? 0.07 : 0.028);
        cairo_stroke(cr);
    }
    for (double y : {206.5, 265.5}) {
        cairo_set_dash(cr, (const double[]) {2.0, 3.0}, 2, 0);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 600, y);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_move_to(cr, 0, divider + 0.5);
    cairo_line_to(cr, 600, divider + 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    cairo_stroke(cr);

    paintRecessEdges(cr, top, bottom, 12, 0.7, 0.08);
}

// A shallow round recess under each knob; the knobs are 70 wide, the first at 26, each next one 121 further.
void paintKnobWells(cairo_t* cr)
{
    for (int i = 0; i < 5; ++i) {
        const double cx = 26 + 35 + 121.0 * i;
        const double cy = 326 + 35;
        setRadialGradient(cr, cx, cy - 2, 24, 38, {0, 0, 0}, 0.45, {0, 0, 0}, 0.0);
        cairo_arc(cr, cx, cy, 38, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_line_width(cr, 1.0);
        cairo_arc(cr, cx, cy, 36.5, 0.15 * M_PI, 0.85 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
        cairo_stroke(cr);
    }
}

void paintSwitchStrip(cairo_t* cr)
{
    constexpr double top = 406;
    cairo_rectangle(cr, 0, top, 600, 430 - top);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, top, 600, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, top + 1, 600, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
    cairo_fill(cr);
}

// The sequencer's step field: 32 columns of 18.75 pixels from y 40 to 147, grouped by beats.
void paintStepField(cairo_t* cr)
{
    constexpr double top = 40, bottom = 147;
    cairo_rectangle(cr, 0, top, 600, bottom - top);
    setVerticalGradient(cr, top, bottom, rgb(0x121418), rgb(0x0d0f12));
    cairo_fill(cr);
    for (int beat = 0; beat < 8; beat += 2) {
        cairo_rectangle(cr, beat * 4 * kStepWidth, top, 4 * kStepWidth, bottom - top);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.025);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 1.0);
    for (int i = 1; i < 32; ++i) {
        const double x = std::round(i * kStepWidth) + 0.5;
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x, bottom);
        cairo_set_source_rgba(cr, 1, 1, 1, i % 4 == 0 ? 0.08 : 0.03);
        cairo_stroke(cr);
    }
    cairo_set_dash(cr, (const double[]) {1.0, 3.0}, 2, 0);
    cairo_move_to(cr, 0, std::round((top + bottom) / 2) + 0.5);
    cairo_line_to(cr, 600, std::round((top + bottom) / 2) + 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    paintRecessEdges(cr, top, bottom, 10, 0.6, 0.07);
}

} // namespace

void paintBackground(cairo_t* cr, const FrameInfo& frame)
{
    setVerticalGradient(cr, 0, frame.height, Palette::panelTop, Palette::panelBottom);
    cairo_paint(cr);
    paintScopeDisplay(cr);
    paintKnobWells(cr);
    paintSwitchStrip(cr);
    addGrain(cr, frame.width, frame.height, 2);
}

void paintBackgroundSeq(cairo_t* cr, const FrameInfo& frame)
{
    setVerticalGradient(cr, 0, frame.height, Palette::headerTop, Palette::headerBottom);
    cairo_paint(cr);
    // Title bar: a lighter band above the separator line at y 38.
    cairo_rectangle(cr, 0, 0, frame.width, 38);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, 0, 38);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.06);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);

    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 8.5);
    setColour(cr, Palette::inkDim, 0.75);
    cairo_move_to(cr, 150, 22);
    cairo_show_text(cr, "STEREO DELAY  \xC2\xB7  STEP SEQUENCER");

    paintStepField(cr);
    cairo_rectangle(cr, 0, frame.height - 1, frame.width, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_fill(cr);
    addGrain(cr, frame.width, frame.height, 2);
}

} // namespace Ondrel3::Skin
