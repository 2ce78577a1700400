#include "FadeLine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {
constexpr int kRun = 32;

__attribute__((always_inline)) inline float pointAfter(float point, double step) noexcept
{
    return static_cast<float>(point - step);
}

__attribute__((always_inline)) inline std::uint32_t bits(float x) noexcept { return std::bit_cast<std::uint32_t>(x); }

// 0, 1, 2 ... as doubles, so that a guess costs no conversion of its index.
constexpr auto kSteps = [] {
    std::array<double, kRun + 1> steps {};
    for (int k = 0; k <= kRun; ++k)
        steps[static_cast<std::size_t>(k)] = k;
    return steps;
}();

// Every point rounds the one before it, so drawn one at a time the line is a chain of conversions as long as the
// fade, which a jump in delay time waits for. Inside one binade each rounded step takes off the same amount, so the
// line is guessed as an even progression from the last point known, and a run of guesses at a time is checked by
// stepping from each guess to the next: checks that wait for nothing but their guesses, and runs that wait for
// nothing but the progression. Up to the first guess that fails, the checks are the line's points; that check is
// the true point a new progression starts from.
__attribute__((always_inline)) inline void drawLine(float* points, int count, float from, double step) noexcept
{
    if (count <= 0)
        return;
    points[0] = from;
    int known = 0; // points[0..known] are drawn
    // The progression: point j guessed as base + (j - origin) * even.
    double base = from;
    int origin = 0;
    double even = static_cast<double>(pointAfter(from, step)) - from;
    if (!std::isfinite(even))
        even = 0.0;
    while (known + 1 < count) {
        const int run = std::min(kRun, count - 1 - known);
        const double offset = known - origin;
        const auto guess = [&](int k) __attribute__((always_inline))
        {
            return static_cast<float>(base + (offset + kSteps[static_cast<std::size_t>(k)]) * even);
        };
        float* checks = points + known + 1;
        std::uint32_t differ = 0;
        for (int k = 0; k < run; ++k) {
            checks[k] = pointAfter(guess(k), step);
            differ |= bits(checks[k]) ^ bits(guess(k + 1));
        }
        // A new progression's first guess can differ from its point in the sign of a zero.
        if (known == origin && bits(guess(0)) != bits(points[known])) {
            checks[0] = pointAfter(points[known], step);
            differ = 1;
        }
        if (differ == 0) {
            known += run;
            continue;
        }
        int drawn = 1;
        while (drawn < run && bits(checks[drawn - 1]) == bits(guess(drawn)))
            ++drawn;
        known += drawn;
        base = points[known];
        origin = known;
        even = base - points[known - 1];
        if (!std::isfinite(even))
            even = 0.0;
    }
}

void drawLineSse2(float* points, int count, float from, double step) noexcept { drawLine(points, count, from, step); }

// The guesses and their checks are what wider registers speed up.
__attribute__((target("avx"))) void drawLineAvx(float* points, int count, float from, double step) noexcept
{
    drawLine(points, count, from, step);
}

__attribute__((target("avx512f,avx512vl"))) void drawLineAvx512(float* points, int count, float from,
                                                                double step) noexcept
{
    drawLine(points, count, from, step);
}
} // namespace

void drawFadeLine(float* points, int count, float from, double step, InstructionSet set) noexcept
{
    switch (set <= widestInstructionSet() ? set : widestInstructionSet()) {
    case InstructionSet::Avx512: drawLineAvx512(points, count, from, step); break;
    case InstructionSet::Avx: drawLineAvx(points, count, from, step); break;
    case InstructionSet::Sse2: drawLineSse2(points, count, from, step); break;
    }
}
