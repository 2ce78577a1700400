#include "DelayRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace signals;

namespace {
constexpr size_t kEighth = 11025; // "1/8" at 120 BPM, 44.1 kHz

Stereo impulse(size_t n, double value = 0.5)
{
    Stereo s(n);
    s.left[0] = s.right[0] = value;
    return s;
}

TEST(DelayRender, ImpulseReturnsAtTheDelayTimeAndDecaysByTheFeedback)
{
    DelayRig rig;
    rig.silence(1.0);
    const Stereo out = rig.render(impulse(3 * kEighth));

    EXPECT_NEAR(out.left[0], 0.5, 1e-4); // dry and wet gains are 1 at dry/wet 0.5
    EXPECT_LT(peak(out.left, 10, kEighth - 10), 1e-3);
    for (size_t k = 1; k <= 2; ++k) {
        const size_t at = peakIndex(out.left, k * kEighth - 5, k * kEighth + 40);
        EXPECT_GE(at, k * kEighth) << "echo " << k;
        EXPECT_LE(at, k * kEighth + 3) << "echo " << k; // the ladder smears by a sample or two
    }
    const double first = sum(out.left, kEighth - 2, kEighth + 20);
    const double second = sum(out.left, 2 * kEighth - 2, 2 * kEighth + 20);
    EXPECT_NEAR(first, 0.5 * 0.75, 0.04); // wet = volume 0.75
    EXPECT_NEAR(second / first, 0.25, 0.03);
    EXPECT_EQ(out.left, out.right);
}

TEST(DelayRender, FullFeedbackIsCappedWhileStoppedAndFreeWhilePlaying)
{
    double kept[2];
    for (int playing = 0; playing < 2; ++playing) {
        DelayRig rig;
        rig.delay->setFeedback(1.0);
        if (playing)
            rig.play();
        rig.silence(1.0);
        const Stereo out = rig.render(impulse(21 * kEighth));
        const double first = peak(out.left, kEighth - 5, kEighth + 40);
        const double twentieth = peak(out.left, 20 * kEighth - 5, 20 * kEighth + 40);
        kept[playing] = twentieth / first;
    }
    EXPECT_LT(kept[0], std::pow(0.95, 19) * 1.05);
    EXPECT_GT(kept[1], 2 * kept[0]);
}

TEST(DelayRender, OutputStaysBoundedAtFullFeedbackAndVolume)
{
    DelayRig rig;
    rig.delay->setFeedback(1.0);
    rig.delay->setDryWet(0.5);
    rig.delay->setVolume(1.0);
    rig.play();
    const Stereo out = rig.render(noise(rig.frames(5.0), 7, 1.0));
    EXPECT_LE(peak(out.left, 0, out.size()), 2.0);
    EXPECT_LE(peak(out.right, 0, out.size()), 2.0);
}

struct PingPongCase
{
    const char* name;
    bool sync;
    double time;
    int period; // max(delay, 50 ms)
};

class PingPong : public ::testing::TestWithParam<PingPongCase>
{};

TEST_P(PingPong, LeftEchoAlternatesSidesEveryPeriod)
{
    const PingPongCase c = GetParam();
    DelayRig rig;
    rig.delay->setSync(c.sync);
    rig.delay->setTimeF(c.time);
    rig.delay->setDryWet(1.0); // wet only
    rig.delay->setPingPong(true);
    rig.silence(1.0);

    const int counter = rig.delay->pingPongCounter;
    const size_t origin = static_cast<size_t>((c.period - counter % c.period) % c.period);
    const Stereo out = rig.render(noise(origin + 7 * static_cast<size_t>(c.period), 3));
    const size_t period = static_cast<size_t>(c.period);
    bool previousLeft = false;
    for (size_t k = 1; k < 6; ++k) {
        // After the 10 ms glide the echo sits entirely on one side; the right input is never heard.
        const size_t from = origin + k * period + 450, to = origin + (k + 1) * period - 1;
        const double left = energy(out.left, from, to), right = energy(out.right, from, to);
        EXPECT_LT(std::min(left, right), 1e-9 * std::max(left, right)) << "period " << k;
        EXPECT_GT(left + right, 1.0) << "period " << k;
        if (k > 1) {
            EXPECT_NE(left > right, previousLeft) << "period " << k;
        }
        previousLeft = left > right;
    }
}

INSTANTIATE_TEST_SUITE_P(DelayRender, PingPong,
                         ::testing::Values(PingPongCase {"Eighth", true, 0.5, 11025},
                                           PingPongCase {"ShortFreeTime", false, 0.0, 2205}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DelayRender, PingPongChangesNothingInMono)
{
    DelayRig plain, pingPong;
    pingPong.delay->setPingPong(true);
    const Stereo in = noise(plain.frames(2.0), 11);
    const Stereo a = plain.render(in, 512, 1);
    const Stereo b = pingPong.render(in, 512, 1);
    // The switch's declick runs on the first 441 samples; after that the outputs agree exactly.
    for (size_t i = 441; i < a.size(); ++i)
        ASSERT_EQ(a.left[i], b.left[i]) << i;
    EXPECT_GT(energy(a.left, kEighth, a.size()), 1.0);
}

TEST(DelayRender, FreezeReplaysTheLastDelayPeriodAndFadesOutOnStop)
{
    DelayRig rig;
    rig.delay->setDryWet(1.0);
    rig.delay->setFeedback(0.0);
    rig.play();
    rig.silence(1.0);
    Stereo in = sine(rig.frames(2.0), rig.rate, 220.0, 0.5);
    for (size_t i = 0; i < in.size(); ++i)
        in.left[i] = in.right[i] *= 0.5 + 0.5 * std::sin(2 * M_PI * 1.3 * static_cast<double>(i) / rig.rate);
    rig.render(in);

    rig.delay->setFreeze(true);
    const Stereo frozen = rig.render(Stereo(4 * kEighth));
    // Away from the declicked wraps the loop repeats itself...
    for (size_t i = kEighth + 1000; i < 2 * kEighth - 100; ++i)
        ASSERT_NEAR(frozen.left[i], frozen.left[i + kEighth], 1e-4) << i;
    // ...and it is the last delay period written before the freeze, at the volume.
    const size_t n = in.size();
    const size_t start = n - kEighth - 1;
    std::vector<double> expected(kEighth);
    for (size_t k = 0; k < kEighth; ++k)
        expected[k] = 0.75 * in.left[start + k];
    double error = 0, level = 0;
    for (size_t k = 1000; k < kEighth - 100; ++k) {
        error += std::pow(frozen.left[k] - expected[k], 2);
        level += expected[k] * expected[k];
    }
    EXPECT_LT(error / level, 0.01);

    rig.delay->stop();
    const Stereo fading = rig.render(Stereo(12000));
    EXPECT_GT(peak(fading.left, 0, 2000), 2 * peak(fading.left, 5000, 7000));
    EXPECT_GT(peak(fading.left, 5000, 7000), 0.0);
    EXPECT_EQ(peak(fading.left, 7501, 12000), 0.0); // 0.75 / 0.0001 samples
}

TEST(DelayRender, TimeJumpIsCrossfadedWithoutAClick)
{
    DelayRig rig;
    rig.delay->setDryWet(1.0);
    rig.delay->setFeedback(0.0);
    const size_t settle = rig.frames(1.5);
    // 300 Hz: old and new positions half a cycle apart, and little phase shift from the filters.
    const size_t quarterCycle = 37;
    const Stereo before = sine(settle, rig.rate, 300.0, 0.5, quarterCycle);
    const Stereo after = sine(rig.frames(1.0), rig.rate, 300.0, 0.5, settle + quarterCycle);
    rig.render(before);
    // Old and new positions are half a cycle apart: a bare jump would step by about 0.75.
    ASSERT_GT(std::fabs(before.left[settle - 5512] - before.left[settle - kEighth]), 0.5);

    rig.delay->setTimeF(0.3); // "1/16"
    const Stereo out = rig.render(after);
    double largestStep = 0;
    for (size_t i = 1; i < out.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(out.left[i] - out.left[i - 1]));
    EXPECT_LT(largestStep, 0.05);

    const Stereo all = concat(before, after);
    std::vector<double> tail(out.left);
    tail.insert(tail.begin(), settle, 0.0);
    const int lag = bestLag(tail, all.left, settle + 2000, settle + 6000, 5500, 5530, 0.75);
    EXPECT_NEAR(lag, 5512, 2);
}

struct GlideCase
{
    const char* name;
    double from, to; // time control values
    double speed;
    int newDistance;
};

class PitchMode : public ::testing::TestWithParam<GlideCase>
{};

TEST_P(PitchMode, RepeatsBendWhileTheReaderGlidesToTheNewTime)
{
    const GlideCase c = GetParam();
    DelayRig rig;
    rig.delay->setPitchActive(true);
    rig.delay->setTimeF(c.from);
    rig.delay->setDryWet(1.0);
    rig.delay->setFeedback(0.0);
    const size_t settle = rig.frames(1.5);
    const Stereo before = sine(settle, rig.rate, 441.0, 0.5);
    const Stereo after = sine(rig.frames(1.0), rig.rate, 441.0, 0.5, settle);
    rig.render(before);
    rig.delay->setTimeF(c.to);
    const Stereo out = rig.render(after);

    EXPECT_NEAR(frequency(out.left, 2000, 9000, rig.rate), 441.0 * c.speed, 441.0 * c.speed * 0.03);
    EXPECT_NEAR(frequency(out.left, 13000, 30000, rig.rate), 441.0, 441.0 * 0.01);

    const Stereo all = concat(before, after);
    std::vector<double> tail(out.left);
    tail.insert(tail.begin(), settle, 0.0);
    const int lag =
        bestLag(tail, all.left, settle + 13000, settle + 16000, c.newDistance - 20, c.newDistance + 20, 0.75);
    EXPECT_NEAR(lag, c.newDistance, 2);
}

INSTANTIATE_TEST_SUITE_P(DelayRender, PitchMode,
                         ::testing::Values(GlideCase {"Shorter", 0.5, 0.3, 1.5, 5512},
                                           GlideCase {"Longer", 0.3, 0.5, 0.5, 11025}),
                         [](const auto& info) { return std::string(info.param.name); });
// The steady loops work a chunk of samples' delay reads before their writes; a chunk must never reach past the
// delay, or a read would find a slot the chunk has not written yet. Pitch mode reads sample by sample and, at
// rest, reads exactly what normal mode reads: with the shortest delay (62 samples at 8 kHz, under a chunk),
// both must render the same, frozen (a loop longer than the delay, what the frozen blocks write heard once the
// freeze ends) and playing, and while the filter knob glides (a chunk's coefficients worked out at once, a
// sample's one by one).
TEST(DelayRender, ShortestDelaysRenderAlikeChunkedOrSampleBySample)
{
    for (const double rate : {8000.0, 44100.0}) {
        DelayRig chunked(rate), bySample(rate);
        const auto both = [&](auto&& change) {
            change(*chunked.delay);
            change(*bySample.delay);
        };
        both([](Delay& d) {
            d.setSync(false);
            d.setTimeF(0.5);
            d.setFeedback(0.8);
        });
        chunked.play(0.0);
        bySample.play(0.0);
        const auto renderBoth = [&](double seconds, unsigned seed) {
            const Stereo in = noise(chunked.frames(seconds), seed);
            return std::make_pair(chunked.render(in, 300), bySample.render(in, 300));
        };
        renderBoth(0.5, 1);
        both([](Delay& d) { d.setFreeze(true); });
        renderBoth(0.2, 2);
        both([](Delay& d) { d.setTimeF(0.0); }); // the shortest time; the loop keeps its length
        renderBoth(0.1, 3);
        bySample.delay->setPitchActive(true);
        for (const bool freeze : {true, false}) {
            both([freeze](Delay& d) {
                d.setFreeze(freeze);
                d.setTune(freeze ? 0.9 : 0.1); // through both halves of the knob
            });
            const auto [out, expected] = renderBoth(1.0, 4);
            for (size_t i = 0; i < out.size(); ++i) {
                ASSERT_EQ(out.left[i], expected.left[i]) << rate << " Hz, frozen " << freeze << ", sample " << i;
                ASSERT_EQ(out.right[i], expected.right[i]) << rate << " Hz, frozen " << freeze << ", sample " << i;
            }
        }
    }
}
} // namespace
