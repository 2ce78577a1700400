// The running lights that follow the sequencer's playing step (one frame per step, 32 columns of 18.75 pixels)
// and the marker strip that points at the knob the sequencer drives (one frame per track).

#include "Painters.h"
#include "Paint.h"

#include <cmath>

namespace Ondrel3::Skin {

namespace {

constexpr int kSteps = 32;
constexpr double kStepWidth = 600.0 / kSteps;

// How bright step `step` is in frame `frame`: the playing step, then a short fading trail behind it.
double trailLevel(int frame, int step)
{
    static constexpr double levels[] = {1.0, 0.42, 0.18, 0.07};
    const int behind = ((frame - step) % kSteps + kSteps) % kSteps;
    return behind < 4 ? levels[behind] : 0.0;
}

} // namespace

// A row of step lights, 19 pixels tall inside a 20-pixel frame.
void paintStepChaser(cairo_t* cr, const FrameInfo& frame)
{
    constexpr double cy = 9.5;
    for (int step = 0; step < kSteps; ++step) {
        const double cx = (step + 0.5) * kStepWidth;
        const double level = trailLevel(frame.index, step);
        if (level >= 1.0)
            softLight(cr, cx, cy, 11.0, Palette::green, 0.45);
        roundedRect(cr, cx - 5.5, cy - 1.75, 11.0, 3.5, 1.75);
        cairo_set_source_rgba(cr, 1, 1, 1, step % 4 == 0 ? 0.16 : 0.09);
        cairo_fill_preserve(cr);
        setColour(cr, Palette::green, level);
        cairo_fill(cr);
    }
}

// A soft vertical beam over the lower trace at the playing step.
void paintPlayheadChaser(cairo_t* cr, const FrameInfo& frame)
{
    const double h = frame.height;
    for (int step = 0; step < kSteps; ++step) {
        const double level = trailLevel(frame.index, step);
        if (level <= 0.0)
            continue;
        cairo_pattern_t* beam = cairo_pattern_create_linear(0, 0, 0, h);
        const Rgb c = Palette::green;
        cairo_pattern_add_color_stop_rgba(beam, 0, c.r, c.g, c.b, 0.0);
        cairo_pattern_add_color_stop_rgba(beam, 0.5, c.r, c.g, c.b, 0.16 * level);
        cairo_pattern_add_color_stop_rgba(beam, 1, c.r, c.g, c.b, 0.0);
        cairo_set_source(cr, beam);
        cairo_rectangle(cr, step * kStepWidth + 1, 0, kStepWidth - 2, h);
        cairo_fill(cr);
        cairo_pattern_destroy(beam);
    }
    const double x = (frame.index + 0.5) * kStepWidth;
    cairo_move_to(cr, x, 5);
    cairo_line_to(cr, x, h - 5);
    strokeGlow(cr, Palette::green, 1.0, 3.0, 0.55);
    cairo_new_path(cr);
    for (double y : {4.0, h - 4.0}) {
        cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
        setColour(cr, Palette::green, 0.9);
        cairo_fill(cr);
    }
}

// A lit outline around the caption of the knob whose track the sequencer shows. The strip's view sits 48 pixels
// above the caption row; the captions are 120 wide.
void paintTargetSelector(cairo_t* cr, const FrameInfo& frame)
{
    const double cx = 60.0 + 120.0 * frame.index;
    constexpr double top = 50, height = 22, width = 100;
    roundedRect(cr, cx - width / 2, top, width, height, height / 2);
    setColour(cr, Palette::green, 0.10);
    cairo_fill_preserve(cr);
    strokeGlow(cr, Palette::green, 1.2, 3.5, 0.7);
    cairo_new_path(cr);
    // A small notch under the pill, pointing down at the knob.
    cairo_move_to(cr, cx - 4, top + height + 1.5);
    cairo_line_to(cr, cx + 4, top + height + 1.5);
    cairo_line_to(cr, cx, top + height + 5.5);
    cairo_close_path(cr);
    setColour(cr, Palette::green, 0.85);
    cairo_fill(cr);
}

} // namespace Ondrel3::Skin
