// The product mark in the header (a source dot and its fading echoes) and the maker's mark on the settings page.

#include "Painters.h"
#include "Paint.h"

#include <cmath>
#include <cstring>

namespace Ondrel3::Skin {

namespace {

// Text with extra space between the letters, centred on cx; y is the baseline.
void spacedText(cairo_t* cr, const char* text, double cx, double y, double size, bool bold, double spacing)
{
    // The font must be set before measuring, as both loops depend on it: the first adds up the
    // widths, the second draws with the same advances. The text takes the colour the caller has
    // already set.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    const size_t length = std::strlen(text);
    double total = 0;
    for (size_t i = 0; i < length; ++i) {
        // Letters are cut out byte by byte, so the text has to be plain ASCII. A multi-byte UTF-8
        // character would be split into invalid strings, which put the cairo context into an error
        // state.
        const char letter[2] = {text[i], 0};
        cairo_text_extents_t extents;
        cairo_text_extents(cr, letter, &extents);
        // No gap is counted after the last letter, or the text would sit left of centre. Three
        // letters of advance 10 with spacing 5 total 40, so drawing starts at cx - 20 and ends at
        // cx + 20.
        total += extents.x_advance + (i + 1 < length ? spacing : 0);
    }
    double x = cx - total / 2;
    for (size_t i = 0; i < length; ++i) {
        const char letter[2] = {text[i], 0};
        cairo_text_extents_t extents;
        cairo_text_extents(cr, letter, &extents);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, letter);
        x += extents.x_advance + spacing;
    }
}

// Sets a green-to-cyan source that varies only with x, so a shape's colour depends on where it
// lies between x0 and x1. Beyond those ends the end colours continue.
void setEchoGradient(cairo_t* cr, double x0, double x1, double alpha)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(x0, 0, x1, 0);
    const Rgb a = Palette::green, b = Palette::cyan;
    cairo_pattern_add_color_stop_rgba(gradient, 0, a.r, a.g, a.b, alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1, b.r, b.g, b.b, alpha);
    cairo_set_source(cr, gradient);
    cairo_pattern_destroy(gradient);
}

} // namespace

void paintLogo(cairo_t* cr, const FrameInfo& frame)
{
    const double cx = 11.0, cy = frame.height / 2.0;
    softLight(cr, cx, cy, 12.0, Palette::green, 0.35);
    cairo_arc(cr, cx, cy, 5.5, 0, 2 * M_PI);
    // The gradient's centre is moved up and left of the dot for a highlight on that side. The far
    // edge of the dot lies outside the gradient's radius and stays plain green.
    setRadialGradient(cr, cx - 1.5, cy - 1.5, 0, 5.5, {0.8, 1, 0.92}, 1.0, Palette::green, 1.0);
    cairo_fill(cr);
    const double alphas[] = {0.95, 0.6, 0.32};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        // Radii are 10, 14.6 and 19.2, with widths falling from 2.3 to 1.7. All three arcs share
        // one gradient range, so the outer ones lean further towards cyan.
        const double r = 10.0 + 4.6 * i;
        cairo_arc(cr, cx, cy, r, -0.3 * M_PI, 0.3 * M_PI);
        cairo_set_line_width(cr, 2.3 - 0.3 * i);
        setEchoGradient(cr, cx, cx + 26.0, alphas[i]);
        cairo_stroke(cr);
    }
}

void paintMakerLogo(cairo_t* cr, const FrameInfo& frame)
{
    const double cx = frame.width / 2.0;
    const double cy = 66.0;
    const double r = 30.0;

    softLight(cr, cx, cy, r + 22, Palette::green, 0.10);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setRadialGradient(cr, cx, cy - 10, 4, r, rgb(0x2a2f36), 1.0, rgb(0x121418), 1.0);
    // Keeps the circle in the path so that the stroke below can draw the rim on the same outline.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.0);
    setEchoGradient(cr, cx - r, cx + r, 0.9);
    cairo_stroke(cr);

    // The monogram: a V whose right stroke repeats as two fading echoes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Counts down so the solid V is painted last, over its echoes. Each pass strokes the whole V,
    // moved right by 11, 5.5 and finally 0.
    for (int echo = 2; echo >= 0; --echo) {
        const double shift = 5.5 * echo;
        cairo_move_to(cr, cx - 13 + shift, cy - 12);
        cairo_line_to(cr, cx + shift, cy + 14);
        cairo_line_to(cr, cx + 13 + shift, cy - 12);
        cairo_set_line_width(cr, echo == 0 ? 4.2 : 2.0);
        if (echo == 0)
            setColour(cr, Palette::ink);
        else
            setEchoGradient(cr, cx - 13, cx + 24, echo == 1 ? 0.55 : 0.25);
        cairo_stroke(cr);
    }

    setColour(cr, Palette::ink);
    spacedText(cr, "VELMORA", cx, 126, 22, true, 5.0);
    setColour(cr, Palette::inkDim);
    spacedText(cr, "AUDIO INSTRUMENTS", cx, 146, 8.5, false, 3.2);
}

} // namespace Ondrel3::Skin
