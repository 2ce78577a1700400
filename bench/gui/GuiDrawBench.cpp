// Cost of drawing on the editor's main thread: a full 600 x 430 frame at 100 % and 200 %, and an
// oscilloscope-like view of 600 columns with a few primitives each, redrawn every 20 ms.
#include "gui/vstgui.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace VSTGUI;

namespace {

// The shape depends on the column index and the view's height alone, so each redraw issues the
// same work. At 600 columns that is 150 wide fills (one column in four), 600 trace rectangles and
// 600 points.
class TraceView : public CView
{
public:
    using CView::CView;
    void draw(CDrawContext* c) override
    {
        const CCoord h = getHeight();
        c->setDrawMode(kAntiAliasing);
        for (int i = 0; i < int(getWidth()); ++i) {
            // Floored to whole units: at a height of 57 the swing runs from 0 to 28, which keeps
            // the trace within half the height.
            const CCoord m = std::floor(std::abs(std::sin(i * 0.05)) * h * 0.5);
            // Alpha climbs from 155 at column 0 to 254 at column 599. From column 606 on the sum
            // would pass 255 and wrap in uint8_t, so a wider view needs another divisor.
            CColor trace(0, 170, 255, uint8_t(155 + i * 100 / 600));
            if (i % 4 == 0) {
                c->setFillColor(CColor(0, 170, 255, 32));
                c->drawRect(CRect(i, h / 2, i + 4, h / 2 + m).offset(viewSize.getTopLeft()), kDrawFilled);
            }
            c->setFillColor(trace);
            c->drawRect(CRect(i, h / 2 - m, i + 1, h / 2 - m + 2).offset(viewSize.getTopLeft()), kDrawFilled);
            c->drawPoint(CPoint(i, h / 2 + m + 2).offset(viewSize.getTopLeft()), CColor(10, 10, 10, 255));
        }
    }
};

SharedPointer<CFrame> makePanel()
{
    // The frame has no editor behind it (null). The views added below are handed over as raw
    // pointers, and their containers release them with the frame.
    auto frame = owned(new CFrame(CRect(0, 0, 600, 430), nullptr));
    frame->setBackgroundColor(CColor(227, 227, 227, 255));
    auto* panel = new CViewContainer(CRect(0, 0, 600, 430));
    panel->setBackgroundColor(CColor(40, 40, 48, 255));
    panel->setAlphaValue(0.885f);
    panel->addView(new TraceView(CRect(0, 178, 600, 235)));
    panel->addView(new TraceView(CRect(0, 237, 600, 294)));
    for (int i = 0; i < 5; ++i) {
        auto* label = new CTextLabel(CRect(i * 120, 300, i * 120 + 120, 330), "FEEDBACK");
        label->setTransparency(true);
        panel->addView(label);
    }
    frame->addView(panel);
    return frame;
}

void fullFrame(benchmark::State& state)
{
    auto frame = makePanel();
    // Zoom is set before the loop, so only the rendering is timed; an argument of 200 becomes a
    // zoom of 2.0.
    frame->setZoom(double(state.range(0)) / 100.);
    for (auto _ : state) {
        auto image = renderView(frame, 1.);
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(fullFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void scopeOnly(benchmark::State& state)
{
    // As large as one trace in the panel (235 - 178 = 57 high), but drawn without frame, container
    // or zoom.
    auto view = owned(new TraceView(CRect(0, 0, 600, 57)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 57);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        // Built anew in each iteration, so its setup and teardown count in the time, while the
        // surface and the cairo context are reused.
        CDrawContext context(cr, view->getViewSize());
        view->draw(&context);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(scopeOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
