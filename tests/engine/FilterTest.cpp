/*
 * Tests the delay's filter building blocks one by one: the parameter smoother, the clipping
 * high-pass, the ladder filter and the laws that turn a knob into coefficients. The filters keep
 * their state between calls, so most tests run a loop and judge the last value, or compare two
 * instances fed alike. Comparisons of ladder output with its input allow for the small noise it
 * adds, while the four-lane knob laws must match the scalar ones exactly.
 */
#include "CHighLifeFilter.h"
#include "CParamSmooth.h"
#include "ControlLaws.h"
#include "IIRFilters.h"
#include "Quad.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {
// The ladder adds at most 2147483647e-14 of noise per sample.
constexpr double kNoise = 2.2e-5;

// Expected feedback coefficient a for a smoothing time and a sample rate.
struct SmoothCase
{
    double ms, rate, a;
};

TEST(CParamSmooth, CoefficientsFollowTimeAndRate)
{
    for (const auto& c : {SmoothCase {8, 44100, 0.982348}, SmoothCase {4, 44100, 0.965008}}) {
        CParamSmooth s(c.ms, c.rate);
        EXPECT_NEAR(s.a, c.a, 1e-6) << c.ms << " ms";
        // Weights that sum to 1 let the smoother settle on its target without gain error.
        EXPECT_DOUBLE_EQ(s.a + s.b, 1.0);
    }
}

TEST(CParamSmooth, RisesFromZeroTowardsTarget)
{
    CParamSmooth s(8, 44100);
    double y = 0;
    for (int i = 0; i < 100; ++i)
        y = s.process(1.0);
    // From rest, n steps towards 1 give 1 - a^n: 0.982348^100 is about 0.17, hence 0.83.
    EXPECT_NEAR(y, 1.0 - std::pow(s.a, 100), 1e-12);
    EXPECT_NEAR(y, 0.83, 0.005);

    s.init(8, 44100); // restarts from 0
    EXPECT_NEAR(s.process(1.0), s.b, 1e-15);
}

TEST(CParamSmooth, ZeroRateFollowsAtOnce)
{
    // With no usable rate the smoother must not lag: a has to be 0 and b 1.
    CParamSmooth s(8, 0);
    EXPECT_EQ(s.process(0.7), 0.7);
}

TEST(IIRHigh, ZeroCoefficientOnlyClips)
{
    // Values inside -1..1 pass unchanged, those beyond land on the limit.
    const double cases[][2] = {{3.0, 1.0}, {-3.0, -1.0}, {0.3, 0.3}, {-0.99, -0.99}};
    for (const auto& c : cases) {
        tbiquad f;
        IIR_resetIIR(f);
        EXPECT_DOUBLE_EQ(IIR_doIIRhigh(f, 0.0, c[0]), c[1]) << c[0];
    }
}

TEST(IIRHigh, RemovesDcAndLeavesUpperWordsAlone)
{
    tbiquad f;
    // A marker in a word the high-pass must not touch; only the reset may clear it.
    f.s3 = 7.0;
    double y = 1.0;
    for (int i = 0; i < 44100; ++i)
        y = IIR_doIIRhigh(f, 0.001, 0.5);
    EXPECT_LT(std::fabs(y), 1e-6);
    EXPECT_EQ(f.s3, 7.0);
    IIR_resetIIR(f);
    EXPECT_EQ(f.s0, 0.0);
    EXPECT_EQ(f.s3, 0.0);
}

TEST(CHighLifeFilter, FullyOpenPassesTheInputFromTheFirstSample)
{
    CHighLifeFilter f;
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(f.work(0.5, 1.0, 0.0, CHighLifeFilter::kLowPass), 0.5, kNoise) << i;
}

TEST(CHighLifeFilter, LowCutoffSmoothsAStep)
{
    // The cutoff is 1/64, so the first output is nearly zero and 51 samples are still too few to
    // reach half the step.
    CHighLifeFilter f;
    const double first = f.work(1.0, 0.015625, 0.0, CHighLifeFilter::kLowPass);
    double y = first;
    for (int i = 0; i < 50; ++i)
        y = f.work(1.0, 0.015625, 0.0, CHighLifeFilter::kLowPass);
    EXPECT_LT(first, 1e-6);
    EXPECT_GT(y, first);
    EXPECT_LT(y, 0.5);
}

TEST(CHighLifeFilter, UnknownTypeReturnsZeroButAdvances)
{
    CHighLifeFilter advanced, fresh;
    EXPECT_EQ(advanced.work(0.8, 0.5, 0.0, 5), 0.0);
    // b4 is filter state. It has moved although the call returned 0, so the next low-pass output
    // differs from a fresh filter's.
    EXPECT_NE(advanced.b4, 0.0);
    EXPECT_NE(advanced.work(0.8, 0.5, 0.0, CHighLifeFilter::kLowPass),
              fresh.work(0.8, 0.5, 0.0, CHighLifeFilter::kLowPass));
}

TEST(CHighLifeFilter, NoiseIsPerInstanceAndReproducible)
{
    // Two filters fed the same input produce the same output whatever other filters do
    // in between: no generator state is shared.
    CHighLifeFilter a, b, other;
    for (int i = 0; i < 1000; ++i) {
        // With a shared generator, a and b would draw different numbers and their outputs would
        // part. The input is zero, so what remains is the noise itself, never negative.
        other.work(0.0, 0.3, 0.0, 1);
        const double ya = a.work(0.0, 1.0, 0.0, 1);
        EXPECT_EQ(ya, b.work(0.0, 1.0, 0.0, 1));
        EXPECT_GE(ya, 0.0);
        EXPECT_LE(ya, kNoise);
    }
}

// The filter laws worked out for four knobs at once give each knob's scalar result, bit for bit: the same
// roundings in the same order, and the same choice where a comparison cannot decide (NaN) or ties.
TEST(ControlLaws, FourKnobsAtOnceAreEachKnobsLaw)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Signed zeros, a tiny value, the nearest doubles on both sides of 0.5 and 1 / 1.95, values
    // outside 0..1, infinities and NaN; random knobs follow.
    std::vector<double> knobs {0.0,
                               -0.0,
                               1e-300,
                               0.25,
                               0.5,
                               std::nextafter(0.5, 1.0),
                               std::nextafter(0.5, 0.0),
                               1.0 / 1.95,
                               std::nextafter(1.0 / 1.95, 1.0),
                               std::nextafter(1.0 / 1.95, 0.0),
                               0.75,
                               1.0,
                               1.5,
                               -0.5,
                               kInf,
                               -kInf,
                               std::numeric_limits<double>::quiet_NaN()};
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 400; ++i)
        knobs.push_back(unit(random));
    // Compares bit patterns because == calls 0.0 and -0.0 equal and NaN unequal to itself.
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    // Each knob passes through all four lanes. The stride of 7 mixes unlike values in one Quad:
    // the first holds 0.0, 1 / 1.95, infinity and a random knob, so a lane that leaks into another
    // shows.
    for (size_t first = 0; first < knobs.size(); ++first) {
        double t[4];
        for (int lane = 0; lane < 4; ++lane)
            t[lane] = knobs[(first + static_cast<size_t>(lane) * 7) % knobs.size()];
        const Quad four(t[0], t[1], t[2], t[3]);
        const Quad pole = CHighLifeFilter::pole(ControlLaws::lowPassCutoff(four));
        const Quad poleFeedback = pole + pole - 1.0;
        const Quad highPass = ControlLaws::highPassCoefficient(four);
        for (int lane = 0; lane < 4; ++lane) {
            const double p = CHighLifeFilter::pole(ControlLaws::lowPassCutoff(t[lane]));
            EXPECT_EQ(bits(pole[lane]), bits(p)) << "knob " << t[lane];
            EXPECT_EQ(bits(poleFeedback[lane]), bits(p + p - 1.0)) << "knob " << t[lane];
            EXPECT_EQ(bits(highPass[lane]), bits(ControlLaws::highPassCoefficient(t[lane]))) << "knob " << t[lane];
        }
    }
}
} // namespace
