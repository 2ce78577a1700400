// Cost of the whole plug-in per stereo frame, as a host pays for it (HostedPlugin: the built bundle through
// host/, the transport playing), at the block sizes hosts run; the timer that drains the oscilloscope capture
// fires off the clock, as a host's main thread runs beside the audio thread. Scenes: default settings, all five
// sequencer lanes Active, freeze, silent input once the echoes have died away, and host automation of Feedback
// and Volume with a point every 16 samples.
//
// The machines are shared and noisy: compare ratios within one run. --rounds=N runs every case once per round,
// N rounds, and takes the goals' ratios within each round (other formats than the console's run once).
// --limit_loop=PROGRAM names the built limit loop (the same per-frame arithmetic as one tight loop), which then
// runs at the start of every round, on the same machine, for the first goal's ratio.
#include "GoalReporter.h"
#include "HostedPlugin.h"
#include "LimitLoop.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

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

// Takes our own `flag` (as "--limit_loop=") and its text out of the arguments, before the benchmark library sees
// them; given more than once, the last counts. False when the text is empty.
bool takeText(int& argc, char** argv, const char* flag, std::optional<std::string>& value)
{
    const size_t flagLength = std::strlen(flag);
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, flagLength) == 0)
            value = std::string(argv[i] + flagLength);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return !value || !value->empty();
}

// The same for a flag whose value is a number (as "--rounds="). False when it is not a positive number.
bool takePositive(int& argc, char** argv, const char* flag, std::optional<double>& value)
{
    std::optional<std::string> text;
    takeText(argc, argv, flag, text);
    if (!text)
        return true;
    char* end = nullptr;
    const double number = std::strtod(text->c_str(), &end);
    const bool valid = end != text->c_str() && *end == '\0' && number > 0.0;
    value = valid ? std::optional<double>(number) : std::nullopt;
    return valid;
}

// The limit loop's figure for the next round; nothing, and a word the first time, when it gave none.
std::optional<double> limitForRound(const std::optional<std::string>& program, bool& failureShown)
{
    if (!program)
        return std::nullopt;
    const auto nanoseconds = timeLimitLoop(*program);
    if (!nanoseconds && !failureShown) {
        std::cerr << "the limit loop " << *program
                  << " gave no `locals` figure: rounds without it leave its ratio out\n";
        failureShown = true;
    }
    return nanoseconds;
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
    std::optional<std::string> limitLoop;
    std::optional<double> rounds;
    if (!takeText(argc, argv, "--limit_loop=", limitLoop)) {
        std::cerr << "--limit_loop wants the path of the built limit loop\n";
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
        GoalReporter reporter;
        const int count = rounds ? static_cast<int>(*rounds) : 1;
        bool limitFailureShown = false;
        for (int round = 1; round <= count; ++round) {
            if (count > 1)
                std::cout << "Round " << round << " of " << count << "\n";
            reporter.beginRound(limitForRound(limitLoop, limitFailureShown));
            benchmark::RunSpecifiedBenchmarks(&reporter);
        }
        reporter.printGoals(std::cout);
    }
    benchmark::Shutdown();
    return 0;
}
