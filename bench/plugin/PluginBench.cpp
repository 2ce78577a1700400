// Cost of the whole plug-in per stereo frame, as a host pays for it: the built bundle loaded through host/,
// 32-bit buffers of stereo noise, a parameter queue and a process context with the transport playing at
// 120 BPM, 48 kHz, at the block sizes hosts run; the host's run loop fires the processor's timer between
// blocks, off the clock, as a host's main thread does beside the audio thread. Scenes: default settings, all five
// sequencer lanes Active, freeze, silent input once the echoes have died away, and host automation of Feedback and
// Volume with a point every 16 samples.
//
// The machines are shared and noisy: compare ratios within one run, and run the limit loop (the same
// per-frame arithmetic as one tight loop) right before or after on the same machine.
#include "GoalReporter.h"
#include "host/BundleModule.h"
#include "host/PluginInstance.h"
#include "shell/MessageNames.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ondrel3::host::BundleModule;
using ondrel3::host::PluginInstance;
using Steinberg::Vst::ParamID;

constexpr double kRate = 48000.0;
constexpr size_t kNoiseFrames = 65536; // a multiple of every block size, cycled
constexpr ParamID kFeedback = 3;
constexpr ParamID kVolume = 1;
constexpr ParamID kFreeze = 9;
constexpr int32_t kPointEvery = 16;
constexpr ParamID kSelectedLane = 11;
// A host's main thread drains the oscilloscope capture every 10 ms; left alone, the capture fills within a
// third of a second and the audio thread stops converting samples for it. Drained here, with the clock
// stopped, before it would hold more than this many frames: it never fills, and stopping the clock is rare.
constexpr size_t kDrainEvery = 16383; // what the capture holds

enum class Scene
{
    Default,
    FiveActiveLanes,
    Freeze,
    SilentTail,
    Automation,
};

BundleModule& bundle()
{
    static std::unique_ptr<BundleModule> module = [] {
        std::string error;
        auto loaded = BundleModule::load(ONDREL3_BUNDLE, error);
        if (!loaded)
            throw std::runtime_error(error);
        return loaded;
    }();
    return *module;
}

std::vector<float> noise(size_t frames, uint32_t seed)
{
    std::vector<float> samples(frames);
    for (float& sample : samples) {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float>(static_cast<int32_t>(seed) / 2147483648.0 * 0.5);
    }
    return samples;
}

// The plug-in with its host side: stereo noise (or silence) fed block by block as a host does.
class HostedPlugin
{
public:
    explicit HostedPlugin(int32_t block)
        : block(block),
          inL(noise(kNoiseFrames, 1)),
          inR(noise(kNoiseFrames, 2)),
          outL(size_t(block)),
          outR(size_t(block)),
          zeros(size_t(block))
    {
        std::string error;
        ondrel3::host::HostOptions options;
        options.pointsPerParameter = block / kPointEvery + 1;
        plugin = PluginInstance::create(bundle(), error, options);
        if (!plugin || plugin->start(kRate, block) != Steinberg::kResultOk)
            throw std::runtime_error("the plug-in did not start: " + error);
        plugin->transport().setSampleRate(kRate);
        plugin->transport().setPlaying(true);
    }

    // A point every kPointEvery samples for Feedback and Volume, slow ramps through their ranges.
    void automate()
    {
        for (int32_t offset = 0; offset < block; offset += kPointEvery) {
            const double phase = static_cast<double>((position + size_t(offset)) % kNoiseFrames) / kNoiseFrames;
            plugin->inputChanges().add(kFeedback, 0.2 + 0.6 * phase, offset);
            plugin->inputChanges().add(kVolume, 0.9 - 0.6 * phase, offset);
        }
    }

    void process(bool silent = false)
    {
        float* in[2] = {silent ? zeros.data() : inL.data() + position, silent ? zeros.data() : inR.data() + position};
        float* out[2] = {outL.data(), outR.data()};
        plugin->process(in, out, block);
        position = (position + size_t(block)) % kNoiseFrames;
        undrained += size_t(block);
    }

    // The processor's timer, as the host's run loop fires it on the main thread.
    bool drainDue() const { return undrained + size_t(block) > kDrainEvery; }
    void drain()
    {
        plugin->advanceTime(10);
        undrained = 0;
    }

    void run(double seconds, bool silent = false)
    {
        for (double frames = 0; frames < seconds * kRate; frames += block) {
            process(silent);
            if (drainDue())
                drain();
        }
    }

    // Enters a pattern on every lane as the editor does: select the lane, then one message per step.
    void activateAllLanes()
    {
        for (int lane = 0; lane < 5; ++lane) {
            plugin->inputChanges().add(kSelectedLane, lane / 4.0);
            process();
            for (int step = 0; step < 32; ++step) {
                StepRecord record;
                record.stepIndex = step;
                record.stepValue = 0.2 + 0.6 * ((step * 7 + lane) % 32) / 31.0;
                plugin->sendToComponent(Ondrel3Messages::kBinaryMessage, Ondrel3Messages::kSetStepValue, &record,
                                        sizeof(record));
            }
        }
    }

    PluginInstance& instance() { return *plugin; }
    bool outputSilent() const
    {
        for (size_t i = 0; i < outL.size(); ++i)
            if (outL[i] != 0.0f || outR[i] != 0.0f)
                return false;
        return true;
    }

private:
    int32_t block;
    std::unique_ptr<PluginInstance> plugin;
    std::vector<float> inL, inR, outL, outR, zeros;
    size_t position = 0;
    size_t undrained = 0; // frames rendered since the timer last drained the capture
};

void BM_Plugin(benchmark::State& state, Scene scene)
{
    const auto block = static_cast<int32_t>(state.range(0));
    HostedPlugin host(block);
    if (scene == Scene::FiveActiveLanes)
        host.activateAllLanes();
    if (scene == Scene::Freeze)
        host.instance().inputChanges().add(kFreeze, 1.0);
    // Smoothers settle, patterns run, a frozen loop ramps up to its level.
    host.run(2.0);
    const bool silent = scene == Scene::SilentTail;
    if (silent)
        host.run(30.0, true); // default feedback: the echoes fall below -120 dB within three seconds

    const bool automated = scene == Scene::Automation;
    for (auto _ : state) {
        if (automated)
            host.automate();
        host.process(silent);
        benchmark::ClobberMemory();
        if (host.drainDue()) {
            state.PauseTiming();
            host.drain();
            state.ResumeTiming();
        }
    }
    if (silent)
        state.counters["output_silent"] = host.outputSilent() ? 1 : 0;
    // Seconds per stereo frame, shown with its SI prefix ("23.1n" is 23.1 ns).
    state.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * block,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void blockSizes(benchmark::internal::Benchmark* b)
{
    for (int block : {16, 64, 512, 1024})
        b->Arg(block);
    b->ComputeStatistics("min", minimumOf);
}

// Takes our own --limit_ns=<ns per frame> out of the arguments, before the benchmark library sees them. False
// when its value is not a positive number.
bool takeLimit(int& argc, char** argv, std::optional<double>& limit)
{
    constexpr const char* kFlag = "--limit_ns=";
    const size_t flagLength = std::strlen(kFlag);
    bool valid = true;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, flagLength) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const char* text = argv[i] + flagLength;
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        valid = end != text && *end == '\0' && value > 0.0;
        limit = valid ? std::optional<double>(value) : std::nullopt;
    }
    argc = kept;
    return valid;
}

// Another output format asked for (--benchmark_format=csv or json) gets the library's own reporter.
bool consoleFormat(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 && std::strcmp(argv[i] + 19, "console") != 0)
            return false;
    return true;
}

} // namespace

BENCHMARK_CAPTURE(BM_Plugin, a_default, Scene::Default)->Apply(blockSizes);
BENCHMARK_CAPTURE(BM_Plugin, b_five_active_lanes, Scene::FiveActiveLanes)->Apply(blockSizes);
BENCHMARK_CAPTURE(BM_Plugin, c_freeze, Scene::Freeze)->Apply(blockSizes);
BENCHMARK_CAPTURE(BM_Plugin, d_silent_tail, Scene::SilentTail)->Apply(blockSizes);
BENCHMARK_CAPTURE(BM_Plugin, e_automation_every_16, Scene::Automation)->Apply(blockSizes);

int main(int argc, char** argv)
{
    std::optional<double> limit;
    if (!takeLimit(argc, argv, limit)) {
        std::cerr << "--limit_ns wants the limit loop's nanoseconds per frame, a positive number\n";
        return 1;
    }
    const bool console = consoleFormat(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!console) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        GoalReporter reporter(limit);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printGoals(std::cout);
    }
    benchmark::Shutdown();
    return 0;
}
