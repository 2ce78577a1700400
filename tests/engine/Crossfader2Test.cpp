/*
 * Checks a stereo crossfader that blends a fading tail into the incoming signal. setFadeOutBuffer
 * or fillBuffer supplies the tail, start begins the fade, and each process call overwrites its two
 * arguments with the blend for one position; an idle, finished or stopped fader leaves them alone.
 * With gain g the result is g * input + (1 - g) * tail, where g is the square root of the
 * position's share of the length, or that share itself for the linear type.
 */
#include "Crossfader2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
TEST(Crossfader2, FreshFaderIsIdleAndPassesThrough)
{
    Crossfader2 x;
    EXPECT_EQ(x.getLength(), 441);
    EXPECT_FALSE(x.isRunning());
    double l = 0.3, r = -0.2;
    x.process(l, r);
    EXPECT_EQ(l, 0.3);
    EXPECT_EQ(r, -0.2);
}

TEST(Crossfader2, StartsExactlyOnTheTailAndEndsOnTheSignal)
{
    Crossfader2 x;
    x.setFadeOutBuffer(0.8f, -0.4f);
    x.start();
    double l = 0.1, r = 0.9;
    x.process(l, r);
    // At position 0 the gain is 0, so the output is the tail alone. Tails are floats, hence the
    // widened 0.8f and not 0.8.
    EXPECT_DOUBLE_EQ(l, static_cast<double>(0.8f));
    EXPECT_DOUBLE_EQ(r, static_cast<double>(-0.4f));

    // Position i blends sqrt(i/441) of the signal with the linear tail.
    for (int i = 1; i < 100; ++i) {
        // Zero input leaves only the tail's part. At i = 49 the gain is sqrt(1/9) = 1/3 and the
        // tail 0.8 * 8/9 = 0.711, which gives 0.474.
        double a = 0.0, b = 0.0;
        x.process(a, b);
        const double g = std::sqrt(i / 441.0);
        EXPECT_NEAR(a, (1 - g) * 0.8 * (1 - i / 441.0), 1e-6) << i;
    }
}

TEST(Crossfader2, RunningEndsAfter440SamplesButBlendsOneMore)
{
    Crossfader2 x;
    x.setFadeOutBuffer(1.0f, 1.0f);
    x.start();
    for (int i = 0; i < 440; ++i) {
        EXPECT_TRUE(x.isRunning()) << i;
        double l = 0, r = 0;
        x.process(l, r);
    }
    EXPECT_FALSE(x.isRunning());
    double l = 0.0, r = 0.0;
    // Here the gain is about 0.99887 and the tail 1/441, so about 0.0000026 is left: tiny, but
    // above 0.
    x.process(l, r); // position 440: still a (tiny) blend
    EXPECT_GT(l, 0.0);
    double after = 0.5, afterR = 0.5;
    x.process(after, afterR);
    EXPECT_EQ(after, 0.5);
}

TEST(Crossfader2, StopPassesInputsAtOnce)
{
    Crossfader2 x;
    x.setFadeOutBuffer(1.0f, 1.0f);
    x.start();
    double l = 0.0, r = 0.0;
    x.process(l, r);
    // Stopped after one of 441 positions, so a fade still going on would visibly alter the inputs
    // below.
    x.stop();
    l = 0.25;
    r = 0.5;
    x.process(l, r);
    EXPECT_EQ(l, 0.25);
    EXPECT_EQ(r, 0.5);
}

TEST(Crossfader2, SameVariableForBothSidesIsSafe)
{
    Crossfader2 x;
    x.setFadeOutBuffer(0.6f, 0.6f);
    x.start();
    double v = 0.2;
    x.process(v, v);
    EXPECT_DOUBLE_EQ(v, static_cast<double>(0.6f));
}

TEST(Crossfader2, LinearTypeAndOtherLengths)
{
    Crossfader2 x;
    x.setType(Crossfader2::Linear);
    x.setSamplerate(96000);
    // The length follows the sample rate: 960 samples at 96000 Hz last 10 ms, just as 441 do at
    // 44100 Hz.
    EXPECT_EQ(x.getLength(), 960);
    x.setFadeOutBuffer(0.0f, 0.0f);
    x.start();
    double l = 0, r = 0;
    // With a silent tail and an input of 1.0 the output is the gain itself, and the last of the
    // 480 calls is position 479.
    for (int i = 0; i < 480; ++i) {
        l = r = 1.0;
        x.process(l, r);
    }
    EXPECT_NEAR(l, 479.0 / 960.0, 1e-12);

    x.setTime(-5); // a nonsense time leaves an idle fader, not a broken one
    EXPECT_EQ(x.getLength(), 0);
    x.start();
    l = 0.7;
    x.process(l, r);
    EXPECT_EQ(l, 0.7);
}

// Each side's tail is the line from its own value, one rounded step at a time, whether the sides start alike or
// not (a zero's sign included), at any length.
TEST(Crossfader2, TailsAreEachSidesLine)
{
    struct Case
    {
        float left, right;
    };
    for (const int rate : {44100, 48000})
        for (const Case c : {Case {0.7123f, 0.7123f}, Case {0.7123f, -0.3331f}, Case {0.0f, -0.0f}}) {
            Crossfader2 x;
            x.setSamplerate(rate);
            x.setFadeOutBuffer(c.left, c.right);
            x.start();
            // 0.0f == -0.0f is true, so only the sign bit can show that a negative zero was kept.
            EXPECT_EQ(std::signbit(*x.tailFromHere()), std::signbit(c.right)) << c.left << ", " << c.right;
            float lineLeft = c.left, lineRight = c.right;
            for (int i = 0; i < x.getLength(); ++i) {
                const double g = i / static_cast<double>(x.getLength());
                const double gain = std::sqrt(g);
                double l = 0.0, r = 0.0;
                x.process(l, r);
                // Exact equality needs the same arithmetic as the blend, which is why the term
                // gain * 0.0 is written out.
                ASSERT_EQ(l, gain * 0.0 + (1.0 - gain) * lineLeft) << rate << " Hz, sample " << i;
                ASSERT_EQ(r, gain * 0.0 + (1.0 - gain) * lineRight) << rate << " Hz, sample " << i;
                // Each step subtracts in double and rounds back to float, so rounding builds up
                // along the line. A closed form such as left * (1 - i / length) could differ in
                // the last bits and fail the exact comparison.
                lineLeft = static_cast<float>(lineLeft - static_cast<double>(c.left) / x.getLength());
                lineRight = static_cast<float>(lineRight - static_cast<double>(c.right) / x.getLength());
            }
        }
}

TEST(Crossfader2, ShortTailsContinueToZero)
{
    Crossfader2 x;
    std::vector<float> left(8, 0.5f), right(8, -0.5f);
    float* tails[] = {left.data(), right.data()};
    // Only 8 tail samples are given for a fade of 441; the fader has to carry the tail on from
    // there down to zero.
    x.setFadeOutBuffer(tails, 8, true);
    x.start();
    float l = 0.f, r = 0.f, fl = 0.f, fr = 0.f;
    for (int i = 0; i < 8; ++i) {
        l = r = 0.f;
        x.process(l, r);
    }
    // The eighth call is position 7: the gain is sqrt(7/441) = 0.126, which leaves 0.5 * 0.874 =
    // 0.437.
    EXPECT_NEAR(l, 0.5f * (1 - std::sqrt(7 / 441.0)), 1e-6);
    for (int i = 8; i < 441; ++i) {
        l = r = 0.f;
        x.process(l, r);
        // getCurrentValue reports the output of the latest process call, so it is read after each
        // one.
        x.getCurrentValue(fl, fr);
        EXPECT_EQ(fl, l);
        EXPECT_LE(std::fabs(l), 0.5f);
        EXPECT_GE(l, 0.f);
    }
    EXPECT_NEAR(l, 0.f, 1e-3);
}

TEST(Crossfader2, BackwardTailsAreNewestFirst)
{
    Crossfader2 x;
    std::vector<float> left = {0.1f, 0.2f, 0.3f}, right = {0.f, 0.f, 0.f};
    // For a backward tail the pointers must name the newest sample, the last element, since
    // reading goes toward lower addresses: 0.3 first, then 0.2.
    float* tails[] = {left.data() + 2, right.data() + 2};
    x.setFadeOutBuffer(tails, 3, false);
    x.start();
    float l = 0.f, r = 0.f;
    x.process(l, r);
    EXPECT_FLOAT_EQ(l, 0.3f);
    l = 0.f;
    x.process(l, r);
    EXPECT_NEAR(l, 0.2f * (1 - std::sqrt(1 / 441.0)), 1e-6);
}

TEST(Crossfader2, FillBufferStopsAtTheEnd)
{
    Crossfader2 x;
    x.fillBuffer(1.f, 1.f); // idle fill index: ignored
    x.resetContinuePhase();
    // 59 more fills than the 441 positions; the surplus must be ignored and not written past the
    // tail.
    for (int i = 0; i < 500; ++i)
        x.fillBuffer(0.25f, 0.75f);
    x.start();
    float l = 0.f, r = 0.f;
    x.process(l, r);
    EXPECT_FLOAT_EQ(l, 0.25f);
    EXPECT_FLOAT_EQ(r, 0.75f);
}
} // namespace
