// Cost of drawing a jump's crossfade tail (480 points at 48 kHz), per instruction set, against the same line
// drawn one rounded step at a time.
#include "FadeLine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int kPoints = 480;

void BM_FadeLine(benchmark::State& state)
{
    const auto set = static_cast<InstructionSet>(state.range(0));
    if (set > widestInstructionSet()) {
        state.SkipWithError("instruction set not available here");
        return;
    }
    std::vector<float> points(kPoints);
    float from = 0.3f;
    for (auto _ : state) {
        drawFadeLine(points.data(), kPoints, from, static_cast<double>(from) / kPoints, set);
        benchmark::DoNotOptimize(points.data());
        from = points[kPoints / 2] + 0.15f; // a new value every time, as jumps have
    }
}

void BM_FadeLineStepByStep(benchmark::State& state)
{
    std::vector<float> points(kPoints);
    float from = 0.3f;
    for (auto _ : state) {
        const double step = static_cast<double>(from) / kPoints;
        float point = from;
        for (float& p : points) {
            p = point;
            point = static_cast<float>(point - step);
        }
        benchmark::DoNotOptimize(points.data());
        from = points[kPoints / 2] + 0.15f;
    }
}
} // namespace

BENCHMARK(BM_FadeLine)
    ->ArgName("set")
    ->Arg(static_cast<int>(InstructionSet::Sse2))
    ->Arg(static_cast<int>(InstructionSet::Avx))
    ->Arg(static_cast<int>(InstructionSet::Avx512));
BENCHMARK(BM_FadeLineStepByStep);
