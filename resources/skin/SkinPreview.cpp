// ondrel3-skin-preview: composes the editor's main panel (or its settings page) from the generated images at a
// zoom, with stand-in text, traces and step bars, so the skin can be judged as a whole without a host.
//   ondrel3-skin-preview <resource folder> <output.png> [zoom 1|1.5|2] [main|settings] [x y w h]
// The optional rectangle (logical pixels) crops the output, for a close look at one area.

#include "Paint.h"
#include "SkinCatalog.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace Ondrel3::Skin;

namespace {

// The context works in logical pixels of the 600 x 430 panel, while a loaded PNG may have 1.5 or 2
// pixels for each of them; draw() bridges the two. There is no destructor: main() destroys the
// context and the cached surfaces.
struct Preview
{
    std::string folder;
    double zoom;
    cairo_t* cr;
    std::map<std::string, cairo_surface_t*> loaded;

    // The representation a toolkit would pick: the scaled file matching the zoom, or the base file.
    cairo_surface_t* representation(const SkinImage& image, double& factor)
    {
        // kScales runs from small to large, so the last match is the largest scale not above the
        // zoom. At zoom 1.75 a Scaled image uses its 1.5x file; below 1 the base file stays. The
        // 1e-9 absorbs rounding.
        const Scale* best = &kScales[0];
        if (image.loading == Loading::Scaled)
            for (const Scale& scale : kScales)
                if (scale.factor <= zoom + 1e-9)
                    best = &scale;
        factor = best->factor;
        const std::string path = folder + "/" + skinFileName(image, *best);
        auto found = loaded.find(path);
        if (found != loaded.end())
            return found->second;
        cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
        // A failed load is cached too: cairo returns an error surface, not null, so the file is
        // tried once and draw() finds the error in the surface's status.
        loaded[path] = surface;
        return surface;
    }

    void draw(const char* name, double x, double y, int frame = 0, double alpha = 1.0)
    {
        const SkinImage* image = findSkinImage(name);
        double factor = 1.0;
        cairo_surface_t* surface = image ? representation(*image, factor) : nullptr;
        if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "preview: missing %s\n", name);
            return;
        }
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The clip is set in logical pixels, before the scale below, and leaves a single frame of
        // the strip visible.
        cairo_rectangle(cr, 0, 0, image->width, image->frameHeight);
        cairo_clip(cr);
        // From here one unit is one pixel of the file, so the frame offset needs the factor. Frame
        // 3 of big_circle in the 2x file starts 3 * 364 * 2 = 2184 pixels down, and the source is
        // moved up by that much.
        cairo_scale(cr, 1.0 / factor, 1.0 / factor);
        cairo_set_source_surface(cr, surface, 0, -double(frame) * image->frameHeight * factor);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    // Maps a value from 0 to 1 onto the frames, rounding down: 0.38 on the 10 frames of big_circle
    // is 3.42, so frame 3. An unknown name gives frame 0.
    int frameFor(const char* name, double value)
    {
        const SkinImage* image = findSkinImage(name);
        return image ? int(value * (image->frames - 1)) : 0;
    }
};

void label(cairo_t* cr, const char* text, double x, double y, double w, double h, double size, Rgb colour,
           bool bold = true)
{
    setColour(cr, colour);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // Centres the text by its advance width. Cairo places text by its baseline, so that goes 0.36
    // of the font size below the middle of the box: with y 300, h 30 and size 12 it lies at
    // 319.32.
    cairo_move_to(cr, x + (w - extents.x_advance) / 2, y + h / 2 + size * 0.36);
    cairo_show_text(cr, text);
}

void trace(cairo_t* cr, double top, double height, Rgb colour, double phase)
{
    for (int x = 0; x <= 600; ++x) {
        const double t = x / 600.0;
        // The envelope falls from 1 towards e^-3 and restarts whenever t * 4 + phase passes a
        // whole number, which makes four decays per width. With phase 0.1 the first restart is at
        // t 0.225, which is x 135.
        const double envelope = std::exp(-std::fmod(t * 4 + phase, 1.0) * 3.0);
        const double v = envelope * std::sin(t * 180 + phase * 7) * 0.8;
        const double y = top + height / 2 - v * height / 2;
        x == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, 1.2);
    setColour(cr, colour, 0.95);
    cairo_stroke(cr);
}

void mainPanel(Preview& p)
{
    cairo_t* cr = p.cr;
    const double knobs[] = {0.62, 0.8, 0.35, 0.55, 0.5};
    p.draw("background", 0, 0);
    p.draw("big_circle", 39, 0, p.frameFor("big_circle", 1 - knobs[0]));
    p.draw("middle_circle", 155, 140, p.frameFor("middle_circle", knobs[1]));
    p.draw("small_circle", 210, 226, p.frameFor("small_circle", knobs[2]));
    // Second copies of two circles, displaced by a knob value: 0.55 moves middle_circle down by
    // (0.55 - 0.5) * 20 = 1 pixel, while 0.5 leaves big_circle where it was.
    p.draw("big_circle", 39, (knobs[4] - 0.5) * 42, p.frameFor("big_circle", 1 - knobs[0]));
    p.draw("middle_circle", 155, 140 + (knobs[3] - 0.5) * 20, p.frameFor("middle_circle", knobs[1]));
    trace(cr, 178, 57, {0, 170 / 255.0, 1}, 0.1);
    trace(cr, 237, 57, {161 / 255.0, 22 / 255.0, 59 / 255.0}, 0.4);
    p.draw("togo", 0, 250, 9);
    p.draw("background_seq", 0, 0);
    for (int i = 0; i < 32; ++i) {
        const double v = 0.5 + 0.45 * std::sin(i * 0.45);
        // Each step takes 600 / 32 = 18.75 pixels: a bar of 14.75 with 2 on either side. Bars grow
        // upwards from y 147, so v 0.5 gives top 93.5 and height 53.5. The highlighted step 9
        // matches the frame passed to togo and miami_time.
        cairo_rectangle(cr, i * 18.75 + 2, 40 + 107 * (1 - v), 14.75, 107 * v);
        setColour(cr, i == 9 ? Palette::green : Palette::cyan, i == 9 ? 0.9 : 0.55);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 38, 600, 1);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    p.draw("miami_time", 0, 170, 9);
    p.draw("drop_down", 42, 152);
    p.draw("drop_down", 216, 152);
    label(cr, "FEEDBACK", 46, 152, 70, 20, 12, {0, 0, 0}, false);
    label(cr, "/4", 216, 152, 40, 20, 12, {0, 0, 0}, false);
    p.draw("clear", 500, 152);
    p.draw("recall_on", 570, 152);
    label(cr, "clear", 460, 152, 40, 20, 11, Palette::ink, false);
    label(cr, "recall", 530, 152, 40, 20, 11, Palette::ink, false);
    p.draw("menu_burger", 567, 9);
    p.draw("logo", 1, 2);
    label(cr, "ONDREL", 46, 4, 56, 30, 12, Palette::ink);
    p.draw("select", 0, 252, 3);
    const char* captions[] = {"DRY/WET", "VOLUME", "TIME", "FEEDBACK", "FILTER"};
    const char* readouts[] = {"D:76% W:100%", "-1.9 dB", "1/4 BAR", "55 %", "0%"};
    for (int i = 0; i < 5; ++i) {
        label(cr, captions[i], 120 * i, 300, 120, 30, 12, Palette::ink);
        // With 101 frames the index is a percentage: 0.8 gives frame 80.
        p.draw("knob_green", 26 + 121 * i, 326, int(knobs[i] * 100));
        label(cr, readouts[i], 20 + 120 * i, 383, 86, 30, 12, rgb(0x6a6c6e));
    }
    const double switches[] = {28, 122, 252, 360, 500};
    const double captionX[] = {44, 146, 264, 384, 516};
    const double captionW[] = {56, 80, 80, 80, 80};
    const char* names[] = {"SYNC", "PINGPONG", "FREEZE", "POLARITY", "PITCH    "};
    for (int i = 0; i < 5; ++i) {
        p.draw(i == 0 || i == 3 ? "push_green" : "push_off", switches[i], 409);
        label(cr, names[i], captionX[i], 405, captionW[i], 30, 12, Palette::ink);
    }
}

void settingsPage(Preview& p)
{
    cairo_t* cr = p.cr;
    // The group makes the black base and the bars on it fade as one layer, so 8 % of the main
    // panel shows through evenly.
    cairo_push_group(cr);
    roundedRect(cr, 0, 0, 600, 430, 12);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_rectangle(cr, 8, 38, 584, 8);
    setColour(cr, rgb(0x343434));
    cairo_fill(cr);
    cairo_rectangle(cr, 212, 38, 176, 8);
    setColour(cr, rgb(0x5c5c5c));
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.92);
    label(cr, "SETTINGS", 175, 10, 250, 22, 22, Palette::ink);
    p.draw("quit", 564, 6);
    p.draw("help", 12, 6);
    p.draw("logo_velmora", 24, 30);
    label(cr, "UI SETTINGS", 320, 69, 140, 32, 20, Palette::ink, false);
    label(cr, "SOUND SETTINGS", 24, 220, 180, 32, 20, Palette::ink, false);
    p.draw("push_off", 316, 306);
    p.draw("push_green", 316, 336);
    label(cr, "SET SETTINGS AS DEFAULT", 342, 303, 180, 30, 11, Palette::ink, false);
    label(cr, "RESET SETTINGS TO FACTORY", 342, 333, 186, 30, 11, Palette::ink, false);
    p.draw("checkmark", 330, 257);
    label(cr, "AUTOFOLLOW SEQ PARAM", 346, 248, 170, 30, 11, Palette::ink, false);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <resource folder> <output.png> [zoom] [settings]\n", argv[0]);
        return 2;
    }
    const double zoom = argc > 3 ? std::atof(argv[3]) : 1.0;
    const bool settings = argc > 4 && std::string(argv[4]) == "settings";
    cairo_surface_t* target =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::lround(600 * zoom)), int(std::lround(430 * zoom)));
    Preview preview {argv[1], zoom, cairo_create(target), {}};
    cairo_t* cr = preview.cr;
    cairo_scale(cr, zoom, zoom);
    // The editor's frame colour shows through the panel, which is drawn at 88.5 % opacity.
    cairo_set_source_rgb(cr, 227 / 255.0, 227 / 255.0, 227 / 255.0);
    cairo_paint(cr);
    cairo_push_group(cr);
    mainPanel(preview);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.885);
    if (settings)
        settingsPage(preview);
    cairo_surface_t* output = target;
    // The crop needs all four numbers. Its context has no scale, so the offset is converted to
    // pixels first: x 100 at zoom 1.5 starts at pixel 150.
    if (argc > 8) {
        const double x = std::atof(argv[5]) * zoom, y = std::atof(argv[6]) * zoom;
        output = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::atof(argv[7]) * zoom),
                                            int(std::atof(argv[8]) * zoom));
        cairo_t* crop = cairo_create(output);
        cairo_set_source_surface(crop, target, -x, -y);
        cairo_paint(crop);
        cairo_destroy(crop);
    }
    const cairo_status_t status = cairo_surface_write_to_png(output, argv[2]);
    // Without a crop, output is target itself, which is destroyed below.
    if (output != target)
        cairo_surface_destroy(output);
    for (auto& [path, surface] : preview.loaded)
        cairo_surface_destroy(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    // The result reflects the PNG write alone; an image that could not be drawn is just reported
    // on stderr.
    return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
