// Cost of the whole plug-in per stereo frame, as a host pays for it (HostedPlugin: the built bundle through
// host/, the transport playing), at the block sizes hosts run; the timer that drains the oscilloscope capture
// fires off the clock, as a host's main thread runs beside the audio thread. Scenes: default settings, all five
// sequencer lanes Active, freeze, silent input once the echoes have died away, and host automation of Feedback
// and Volume with a point every 16 samples.
//
// The machines are shared and noisy: compare ratios within one run, and run the limit loop (the same
// per-frame arithmetic as one tight loop) right before or after on the same machine. --rounds=N runs every case
// once per round, N rounds, and takes the goals' ratios within each round (other formats than the console's
// run once).
#include "GoalReporter.h"
#include "HostedPlugin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

namespace {

void BM_Plugin(benchmark::State& state, Scene scene)
{
    const auto block = static_cast<int32_t>(state.range(0));
    HostedPlugin host(block);
    host.enter(scene);
    for (auto _ : state) {
        host.process();
        benchmark::ClobberMemory();
        if (host.drainDue()) {
            state.PauseTiming();
            host.drain();
            state.ResumeTiming();
        }
    }
    if (scene == Scene::SilentTail)
        state.counters["output_silent"] = host.outputSilent() ? 1 : 0;
    // Seconds per stereo frame, shown with its SI prefix ("23.1n" is 23.1 ns).
    state.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * block,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void blockSizes(benchmark::internal::Benchmark* b)
{
    for (int block : kBlockSizes)
        b->Arg(block);
    b->ComputeStatistics("min", minimumOf);
}

// Takes our own `flag` (as "--limit_ns=") out of the arguments, before the benchmark library sees them. False
// when its value is not a positive number.
bool takePositive(int& argc, char** argv, const char* flag, std::optional<double>& value)
{
    const size_t flagLength = std::strlen(flag);
    bool valid = true;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, flagLength) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const char* text = argv[i] + flagLength;
        char* end = nullptr;
        const double number = std::strtod(text, &end);
        valid = end != text && *end == '\0' && number > 0.0;
        value = valid ? std::optional<double>(number) : std::nullopt;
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
    std::optional<double> limit, rounds;
    if (!takePositive(argc, argv, "--limit_ns=", limit)) {
        std::cerr << "--limit_ns wants the limit loop's nanoseconds per frame, a positive number\n";
        return 1;
    }
    if (!takePositive(argc, argv, "--rounds=", rounds) ||
        (rounds && (*rounds > 1000.0 || *rounds != std::floor(*rounds)))) {
        std::cerr << "--rounds wants how many times to run every case, a positive whole number\n";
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
        const int count = rounds ? static_cast<int>(*rounds) : 1;
        for (int round = 1; round <= count; ++round) {
            if (count > 1)
                std::cout << "Round " << round << " of " << count << "\n";
            reporter.beginRound();
            benchmark::RunSpecifiedBenchmarks(&reporter);
        }
        reporter.printGoals(std::cout);
    }
    benchmark::Shutdown();
    return 0;
}
