// The block-wise running sum against the per-sample sum it replaces: every addition must round the same.
#include "RunningSum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

uint64_t bits(double x)
{
    uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The loop the clock used to run, sample by sample.
int64_t perSample(double& x, double step, double threshold, int64_t limit)
{
    int64_t done = 0;
    for (; done < limit && !(x >= threshold); ++done)
        x += step;
    return done;
}

struct SumCase
{
    const char* label;
    double start;
    double step;
    double threshold;
};

// Starts near zero and across binade ends, steps that are exact ties at the ulp of the start (odd and even
// positions), a step that rounds away entirely, no step at all, and thresholds never, inside and beyond the binade.
const SumCase kCases[] = {
    {"beats from zero at 120 BPM, 44.1 kHz", 0.0, 1.0 / 22050.0, 4.0},
    {"speed /8 at 48 kHz", 0.0, 0.125 / 24000.0, 4.0},
    {"just below a binade end", 2.0 - 0x1p-30, 1.0 / 22050.0, 4.0},
    {"threshold inside the binade", 2.1, 1.0 / 44100.0, 2.2},
    {"threshold never reached", 0.01, 1.0 / 96000.0, std::numeric_limits<double>::infinity()},
    {"tie from an even position", 1.0, 0x1p-20 + 0x1p-53, 4.0},
    {"tie from an odd position", 1.0 + 0x1p-52, 0x1p-20 + 0x1p-53, 4.0},
    {"tie with an odd whole part", 1.0, 0x1p-20 + 0x1p-52 + 0x1p-53, 4.0},
    {"step below half an ulp", 3.0, 0x1p-60, 4.0},
    {"step of exactly half an ulp, odd position", 1.0 + 0x1p-52, 0x1p-53, 4.0},
    {"no step", 0.5, 0.0, 1.0},
    {"start beyond the threshold", 5.0, 0.001, 4.0},
};

TEST(RunningSum, EveryAdditionRoundsAsThePerSampleSum)
{
    for (const SumCase& c : kCases) {
        SCOPED_TRACE(c.label);
        double expected = c.start, actual = c.start;
        RunningSum sum;
        // Blocks of varied length, carrying the sum (and its plan) across them, as a clock does.
        for (int64_t block : {1, 7, 64, 512, 4096, 65536, 3, 1 << 20}) {
            const int64_t expectedDone = perSample(expected, c.step, c.threshold, block);
            const int64_t done = sum.addUntil(actual, c.step, c.threshold, block);
            ASSERT_EQ(done, expectedDone) << "block of " << block;
            ASSERT_EQ(bits(actual), bits(expected)) << actual << " vs " << expected;
        }
    }
}

TEST(RunningSum, RandomStepsStartsAndThresholdsMatchThePerSampleSum)
{
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> logStep(-24.0, -2.0), unit(0.0, 1.0);
    for (int trial = 0; trial < 400; ++trial) {
        const double step = std::exp2(logStep(random));
        double expected = unit(random) < 0.3 ? 0.0 : 4.0 * unit(random);
        double actual = expected;
        RunningSum sum;
        for (int round = 0; round < 20; ++round) {
            const double threshold = expected + 0.05 * unit(random);
            const auto limit = static_cast<int64_t>(1 + 3000 * unit(random));
            const int64_t expectedDone = perSample(expected, step, threshold, limit);
            ASSERT_EQ(sum.addUntil(actual, step, threshold, limit), expectedDone) << "trial " << trial;
            ASSERT_EQ(bits(actual), bits(expected)) << "trial " << trial << ", round " << round;
        }
    }
}

} // namespace
