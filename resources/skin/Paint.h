#pragma once
// Small drawing helpers and the skin's colours, shared by every painter.

#include <cairo.h>

namespace Ondrel3::Skin {

struct Rgb
{
    double r, g, b;
};

constexpr Rgb rgb(unsigned hex)
{
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}

// One palette for the whole skin: graphite panel, green for controls, the scope traces' cyan and crimson.
namespace Palette {
inline constexpr Rgb panelTop = rgb(0x26292f);
inline constexpr Rgb panelBottom = rgb(0x16181c);
inline constexpr Rgb headerTop = rgb(0x2c3037);
inline constexpr Rgb headerBottom = rgb(0x1d2025);
inline constexpr Rgb screen = rgb(0x0b0d10);
inline constexpr Rgb bezelLight = rgb(0x5a606a);
inline constexpr Rgb bezelDark = rgb(0x121418);
inline constexpr Rgb capTop = rgb(0x4d535c);
inline constexpr Rgb capBottom = rgb(0x25282e);
inline constexpr Rgb ink = rgb(0xe8eaee);
inline constexpr Rgb inkDim = rgb(0x8a9099);
inline constexpr Rgb green = rgb(0x34e0a1);
inline constexpr Rgb greenDeep = rgb(0x0f8a5f);
inline constexpr Rgb cyan = rgb(0x00aaff);
inline constexpr Rgb crimson = rgb(0xe0406a);
inline constexpr Rgb amber = rgb(0xffb23e);
inline constexpr Rgb lcdTop = rgb(0xe4e7eb);
inline constexpr Rgb lcdBottom = rgb(0xbfc4cb);
} // namespace Palette

void setColour(cairo_t* cr, Rgb colour, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

// A vertical linear gradient from top to bottom colour over [y0, y1], set as the source.
void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// A radial gradient around (cx, cy) from the inner colour at r0 to the outer colour at r1, set as the source.
void setRadialGradient(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb inner, double innerAlpha, Rgb outer,
                       double outerAlpha);

// Strokes the current path several times, wide and faint to narrow, so a line seems to glow. Keeps the path.
void strokeGlow(cairo_t* cr, Rgb colour, double coreWidth, double spread, double alpha);
// A soft round light: a radial falloff around (cx, cy).
void softLight(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha);
// A blurred drop shadow under a rounded rectangle, drawn as stacked translucent outlines.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread, double alpha);

// Adds a fine, fixed grain to the opaque area (0, 0, w, h) so large flat panels do not look synthetic.
void addGrain(cairo_t* cr, double w, double h, int amount);

// Centred text in the skin's sans-serif face; (cx, cy) is the centre of the text's ink.
void centredText(cairo_t* cr, const char* text, double cx, double cy, double size, bool bold);

} // namespace Ondrel3::Skin
