// What the open editor costs the host, measured offscreen (no X server): the editor is shown in an
// in-memory frame that is invalidated and painted exactly as its window would be, on a stepped
// run loop. Not counted: the X server's copy of each painted area to the screen.
//
//   ScopeRedraw/zoom     both scope traces taking 20 ms of a 440 Hz tone, then the repaint a
//                        window would do (background, circles and traces in the scopes' area).
//   OpenEditor/zoom      ten seconds of playing: "AudioData"/"AudioData2" messages every 10 ms
//                        through the controller, the scopes' 20 ms timers, 16 ms painting, the
//                        100 ms idle pass; core_percent = CPU time / 10 s.
//   DecodedSkin/zoom     the skin's pixel memory once the panel has been drawn at that zoom.
//   SkinAfterEverySize   the skin's pixel memory after drawing at 100, 150, 200, 75 and 200 %
//                        (representations the zoom no longer draws are freed), and after close.
//   OpenCloseGrowth      how much the process grows over 20 more open/draw/close cycles.
//   StepTick/zoom        one sequencer step tick (playing step, three Active lanes' points) and its
//                        repaint.
//   SequencerPlaying/zoom ten seconds at 120 BPM without the scopes: 160 step ticks, painting and
//                        idle; core_percent as above. With /0 the transport is stopped: no ticks.
//   ShiftDrag/zoom       one pointer move of a Shift-drag (all 32 bars move) and its repaint.
#include "editor/Ondrel3Editor.h"
#include "gui/cresourcedescription.h"
#include "gui/offscreen.h"
#include "gui/offscreenframe.h"
#include "gui/platformbitmap.h"
#include "gui/vst3/hostrunloop.h"
#include "host/HostContext.h"
#include "host/HostMessage.h"
#include "host/RunLoop.h"
#include "shell/MessageNames.h"
#include "sequencer/ParamSequencerData.h"
#include "shell/Ondrel3Controller.h"
#include "widgets/Oscilloscope.h"

#include "base/source/updatehandler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using namespace Steinberg;
using Steinberg::Vst::Ondrel3Controller;
using Steinberg::Vst::Ondrel3Editor;

constexpr int kRate = 44100;
constexpr int kTickFrames = kRate / 100; // one processor timer tick

/** Scope bytes of a 440 Hz tone at 0.8 of full scale, continuing from where the last call ended. */
class Tone
{
public:
    const std::vector<int8_t>& next(int frames)
    {
        bytes.resize(size_t(frames));
        for (auto& byte : bytes)
            byte = int8_t(0.8 * 127. * std::sin(2. * M_PI * 440. * double(position++) / kRate));
        return bytes;
    }

private:
    std::vector<int8_t> bytes;
    long position {0};
};

/** An editor opened offscreen on a controller in this process, with its timers on a stepped loop. */
class OpenEditor
{
public:
    explicit OpenEditor(double zoom)
    {
        VSTGUI::CResourceDescription::setResourceDirectory(ONDREL3_RESOURCES_DIR);
        VSTGUI::X11::RunLoop::init(VSTGUI::owned(new Vst::HostRunLoop(loop)));
        controller->initialize(context);
        view = owned(controller->createView("editor"));
        editor = dynamic_cast<Ondrel3Editor*>(view.get());
        editor->openOffscreen();
        editor->getFrame()->setZoom(zoom);
        editor->getFrame()->getPlatformFrame()->flush();
    }
    ~OpenEditor()
    {
        editor->close();
        view = nullptr;
        controller->terminate();
        VSTGUI::X11::RunLoop::exit();
    }

    void sendScopes(Tone& tone)
    {
        const char* names[] = {Ondrel3Messages::kAudioData, Ondrel3Messages::kAudioData2};
        const auto& bytes = tone.next(kTickFrames);
        for (const char* name : names) {
            IPtr<Vst::IMessage> message = owned(new ondrel3::host::HostMessage());
            message->setMessageID(Ondrel3Messages::kBinaryMessage);
            message->getAttributes()->setBinary(name, bytes.data(), uint32(bytes.size()));
            controller->notify(message);
        }
    }

    VSTGUI::CFrame* frame() const { return editor->getFrame(); }

    void sendUpdate(const ParamSequencerData& data)
    {
        IPtr<Vst::IMessage> message = owned(new ondrel3::host::HostMessage());
        message->setMessageID(Ondrel3Messages::kBinaryMessage);
        message->getAttributes()->setBinary(Ondrel3Messages::kUpdateSequencer, &data, sizeof(data));
        controller->notify(message);
    }

    /** A step tick with three Active lanes, as the processor sends it while playing. */
    void sendStepTick(int step)
    {
        ParamSequencerData data;
        data.updateKind = ParamSequencerData::kStepTick;
        for (int lane : {0, 2, 4}) {
            data.tracks[lane].automationActive = 1;
            data.tracks[lane].empty = 0;
            data.tracks[lane].currentStep = step;
            data.tracks[lane].stepValue[step] = (step % 8) / 8.;
        }
        sendUpdate(data);
    }

    void paint() { frame()->getPlatformFrame()->flush(); }

    IPtr<ondrel3::host::RunLoop> loop {owned(new ondrel3::host::RunLoop())};
    IPtr<ondrel3::host::HostContext> context {owned(new ondrel3::host::HostContext(u"ondrel3-editor-bench", loop))};
    IPtr<Ondrel3Controller> controller {owned(new Ondrel3Controller())};
    IPtr<IPlugView> view;
    Ondrel3Editor* editor {nullptr};
};

double zoomOf(const benchmark::State& state) { return double(state.range(0)) / 100.; }

void ScopeRedraw(benchmark::State& state)
{
    OpenEditor open(zoomOf(state));
    Tone tone;
    for (auto _ : state) {
        for (int channel : {0, 1}) {
            const auto& bytes = tone.next(2 * kTickFrames);
            open.editor->processOscilloscope(bytes.data(), int32_t(bytes.size()), channel);
            open.editor->getScope(channel)->invalid();
        }
        open.frame()->getPlatformFrame()->flush();
    }
}

double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

void OpenEditorTenSeconds(benchmark::State& state)
{
    OpenEditor open(zoomOf(state));
    Tone tone;
    double cpu = 0.;
    for (auto _ : state) {
        const double start = cpuSeconds();
        for (int tick = 0; tick < 1000; ++tick) {
            open.sendScopes(tone);
            open.loop->advance(10);
        }
        cpu += cpuSeconds() - start;
    }
    const auto stats = VSTGUI::getOffscreenPaintStats(open.frame()->getPlatformFrame());
    state.counters["core_percent"] = 100. * cpu / (10. * double(state.iterations()));
    state.counters["paints_per_s"] = double(stats.paints) / (10. * double(state.iterations()));
}

void DecodedSkin(benchmark::State& state)
{
    double mib = 0.;
    for (auto _ : state) {
        OpenEditor open(zoomOf(state));
        VSTGUI::renderView(open.frame());
        mib = double(VSTGUI::IPlatformBitmap::decodedBytes()) / (1024. * 1024.);
    }
    state.counters["decoded_MiB"] = mib;
}

void StepTick(benchmark::State& state)
{
    OpenEditor open(zoomOf(state));
    int step = 0;
    for (auto _ : state) {
        open.sendStepTick(step);
        open.paint();
        step = (step + 1) % 32;
    }
}

void SequencerPlaying(benchmark::State& state)
{
    const bool playing = state.range(1) != 0;
    OpenEditor open(zoomOf(state));
    open.loop->advance(200);
    const auto before = VSTGUI::getOffscreenPaintStats(open.frame()->getPlatformFrame()).paints;
    double cpu = 0.;
    for (auto _ : state) {
        const double start = cpuSeconds();
        // 1/32 bar at 120 BPM is 62.5 ms: a tick every 62.5 ms of the ten seconds.
        double nextTick = 0.;
        for (int ms = 0, step = 0; ms < 10000; ms += 10) {
            if (playing && ms >= nextTick) {
                open.sendStepTick(step++ % 32);
                nextTick += 62.5;
            }
            open.loop->advance(10);
        }
        cpu += cpuSeconds() - start;
    }
    const auto paints = VSTGUI::getOffscreenPaintStats(open.frame()->getPlatformFrame()).paints - before;
    state.counters["core_percent"] = 100. * cpu / (10. * double(state.iterations()));
    state.counters["paints_per_s"] = double(paints) / (10. * double(state.iterations()));
}

void ShiftDrag(benchmark::State& state)
{
    OpenEditor open(zoomOf(state));
    const double zoom = zoomOf(state);
    const VSTGUI::CButtonState shift(VSTGUI::kLButton | VSTGUI::kShift);
    open.frame()->platformOnMouseDown(VSTGUI::CPoint(300 * zoom, 90 * zoom), shift);
    int y = 90;
    int direction = -1;
    for (auto _ : state) {
        y += direction;
        if (y < 50 || y > 130)
            direction = -direction;
        open.frame()->platformOnMouseMoved(VSTGUI::CPoint(300 * zoom, y * zoom), shift);
        open.paint();
    }
    open.frame()->platformOnMouseUp(VSTGUI::CPoint(300 * zoom, y * zoom), shift);
}

void SkinAfterEverySize(benchmark::State& state)
{
    double visited = 0.;
    double afterClose = 0.;
    for (auto _ : state) {
        {
            OpenEditor open(1.);
            for (double zoom : {1., 1.5, 2., 0.75, 2.}) {
                open.frame()->setZoom(zoom);
                VSTGUI::renderView(open.frame());
            }
            visited = double(VSTGUI::IPlatformBitmap::decodedBytes()) / (1024. * 1024.);
        }
        afterClose = double(VSTGUI::IPlatformBitmap::decodedBytes()) / (1024. * 1024.);
    }
    state.counters["decoded_MiB_at_200_after_all"] = visited;
    state.counters["decoded_MiB_after_close"] = afterClose;
}

double residentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024. * 1024.);
}

void OpenCloseGrowth(benchmark::State& state)
{
    auto cycle = [] {
        OpenEditor open(2.);
        VSTGUI::renderView(open.frame());
    };
    double growth = 0.;
    for (auto _ : state) {
        cycle(); // the first cycle warms caches that live as long as the process (fonts, allocator)
        const double before = residentMiB();
        for (int i = 0; i < 20; ++i)
            cycle();
        growth = residentMiB() - before;
    }
    state.counters["growth_MiB_over_20"] = growth;
}

// The module's update handler, as the bundle's entry point makes it.
struct UpdateHandlerForTheRun
{
    UpdateHandlerForTheRun() : handler(new UpdateHandler()) {}
    ~UpdateHandlerForTheRun() { handler->release(); }
    UpdateHandler* handler;
} updateHandler;

} // namespace

BENCHMARK(ScopeRedraw)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenEditorTenSeconds)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DecodedSkin)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SkinAfterEverySize)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpenCloseGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StepTick)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SequencerPlaying)
    ->Args({100, 1})
    ->Args({200, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(ShiftDrag)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
