#include "DelayBuffer.h"
#include "JumpTap.h"
#include "SteadyTap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
constexpr int kCapacity = 131072;

// A ring whose every slot holds its own write count, so a read tells the distance behind
// the writer: distance = writes - value.
struct RampBuffer
{
    DelayBuffer buffer {kCapacity};
    double writes = 0;

    double step()
    {
        const double out = buffer.read();
        buffer.write(writes);
        writes += 1;
        return out;
    }
    void run(int n)
    {
        for (int i = 0; i < n; ++i)
            step();
    }
    double distanceOf(double value) const { return writes - 1 - value; }
};

TEST(DelayBuffer, NormalModeReadsBackAtExactlyTheDelay)
{
    RampBuffer r;
    r.buffer.setNewDelayTime(11025);
    r.run(20000);
    EXPECT_FALSE(r.buffer.jumpFader.isRunning());
    const double v = r.step();
    EXPECT_EQ(r.distanceOf(v), 11025);
}

TEST(DelayBuffer, JumpCrossfadesFromTheOldPosition)
{
    RampBuffer r;
    r.buffer.setNewDelayTime(11025);
    r.run(30000);
    const double oldSample = r.writes - 11025;
    r.buffer.setNewDelayTime(5512);
    // The first read after the change is the old position's sample (the tail's first value).
    EXPECT_NEAR(r.step(), static_cast<float>(oldSample), 0.01);
    // The guarded fade covers positions 0..439; the sample after is the new signal alone.
    for (int i = 1; i < 440; ++i) {
        const double v = r.step();
        const double g = std::sqrt(i / 441.0);
        const double fresh = r.writes - 1 - 5512;
        const double tail = static_cast<float>(oldSample) * (1 - i / 441.0);
        EXPECT_NEAR(v, g * fresh + (1 - g) * tail, 0.05) << i;
    }
    EXPECT_EQ(r.distanceOf(r.step()), 5512);
}

TEST(DelayBuffer, ASecondChangeWaitsForTheCrossfade)
{
    RampBuffer r;
    r.buffer.setNewDelayTime(11025);
    r.run(30000);
    r.buffer.setNewDelayTime(5512);
    r.run(100);
    r.buffer.setNewDelayTime(8000);
    r.run(340); // 440 reads since the first jump
    EXPECT_EQ(r.buffer.delayTime, 5512);
    r.step();
    EXPECT_EQ(r.buffer.delayTime, 8000);
}

TEST(DelayBuffer, RequestsBeyondTheRingAreClamped)
{
    DelayBuffer b(kCapacity);
    b.setNewDelayTime(200000);
    EXPECT_EQ(b.newDelayTime, 131071);
}

TEST(DelayBuffer, DistanceSurvivesAFullRingOfReads)
{
    RampBuffer r;
    r.buffer.setNewDelayTime(1000);
    r.run(kCapacity + 5000);
    EXPECT_EQ(r.distanceOf(r.step()), 1000);
}

TEST(DelayBuffer, PitchAmountLaws)
{
    DelayBuffer b(kCapacity);
    EXPECT_EQ(b.pitchUp, 1.5);
    EXPECT_EQ(b.pitchDown, 0.5);
    b.setPitchUp(0.0);
    b.setPitchDown(1.0);
    EXPECT_DOUBLE_EQ(b.pitchUp, 1.02);
    EXPECT_DOUBLE_EQ(b.pitchDown, 0.95);
    b.setPitchUp(1.0);
    b.setPitchDown(0.0);
    EXPECT_DOUBLE_EQ(b.pitchUp, 2.0);
    EXPECT_DOUBLE_EQ(b.pitchDown, 0.375);
}

struct GlideCase
{
    const char* name;
    int from, to;
    double speed;
};

class PitchGlide : public ::testing::TestWithParam<GlideCase>
{};

// The reader runs at the pitch speed until it reaches the new distance, then lands on it
// exactly and runs at unit speed.
TEST_P(PitchGlide, RunsAtPitchSpeedThenLandsOnTheNewDistance)
{
    const GlideCase c = GetParam();
    RampBuffer r;
    r.buffer.setNewDelayTime(c.from);
    r.run(40000);
    r.buffer.pitchMode = true;
    r.buffer.setNewDelayTime(c.to);
    EXPECT_EQ(r.buffer.pitch, c.speed);

    const double expectedLength = std::fabs(c.from - c.to) / std::fabs(c.speed - 1.0);
    double previous = r.step();
    int glide = 1;
    while (r.buffer.delayTime != c.to && glide < 100000) {
        const double v = r.step();
        if (r.buffer.delayTime != c.to) {
            EXPECT_NEAR(v - previous, c.speed, 1.0) << "sample " << glide;
        }
        previous = v;
        ++glide;
    }
    EXPECT_NEAR(glide, expectedLength, 3);
    r.run(441);
    const double v = r.step();
    EXPECT_EQ(r.distanceOf(v), c.to);
    EXPECT_EQ(r.step() - v, 1.0);
}

INSTANTIATE_TEST_SUITE_P(DelayBuffer, PitchGlide,
                         ::testing::Values(GlideCase {"Shorter", 11025, 5512, 1.5},
                                           GlideCase {"Longer", 5512, 11025, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace

// The delay line reads a buffer through taps wherever it can: a time jump and its crossfade through JumpTap,
// everything else through SteadyTap. Both must give what read() and write() give, sample for sample, and leave
// the buffer where they would.
struct TapCase
{
    const char* name;
    int stretch; // samples per stretch, as step messages and host events cut a block
    int start;   // writes before the first change of time
    int second;  // samples after the first change at which the second arrives
};

class Taps : public ::testing::TestWithParam<TapCase>
{};

double tapInput(int k) { return std::sin(0.01 * k) + 1e-3 * k; }

// Samples from .. to - 1 (the input's index) through the taps, as the delay line's stretches take them.
void renderByTaps(DelayBuffer& buffer, int from, int to, std::vector<double>& out)
{
    for (int i = from; i < to;) {
        if (SteadyTap::applies(buffer)) {
            SteadyTap tap(buffer, to - i);
            for (; i < to; ++i) {
                out.push_back(tap.read());
                tap.write(tapInput(i));
            }
            return;
        }
        buffer.startJumpIfDue();
        ASSERT_TRUE(JumpTap::applies(buffer)) << "at sample " << i;
        const int fading = std::min(to - i, buffer.jumpFader.samplesLeft());
        JumpTap tap(buffer, fading);
        for (const int end = i + fading; i < end; ++i) {
            out.push_back(tap.read());
            tap.write(tapInput(i));
        }
    }
}

TEST_P(Taps, ReadExactlyWhatReadAndWriteWould)
{
    const TapCase c = GetParam();
    DelayBuffer byCall(kCapacity), byTap(kCapacity);
    std::vector<double> expected, got;
    for (int k = 0; k < c.start; ++k) {
        byCall.read();
        byCall.write(tapInput(k));
        byTap.read();
        byTap.write(tapInput(k));
    }
    const int first = c.start, second = c.start + c.second, total = second + 2000;
    for (int i = first; i < total;) {
        if (i == first || i == second) {
            byCall.setNewDelayTime(i == first ? 5000 : 9000);
            byTap.setNewDelayTime(i == first ? 5000 : 9000);
        }
        const int end = std::min({total, i + c.stretch, i < second ? second : total});
        for (int k = i; k < end; ++k) {
            expected.push_back(byCall.read());
            byCall.write(tapInput(k));
        }
        renderByTaps(byTap, i, end, got);
        i = end;
    }
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k)
        ASSERT_EQ(got[k], expected[k]) << "sample " << k;
    EXPECT_EQ(byTap.readPos, byCall.readPos);
    EXPECT_EQ(byTap.writeIndex, byCall.writeIndex);
    EXPECT_EQ(byTap.delayTime, 9000);
    EXPECT_EQ(byTap.jumpFader.samplesLeft(), byCall.jumpFader.samplesLeft());
    float tapLeft, tapRight, callLeft, callRight;
    byTap.jumpFader.getCurrentValue(tapLeft, tapRight);
    byCall.jumpFader.getCurrentValue(callLeft, callRight);
    EXPECT_EQ(tapLeft, callLeft);
    EXPECT_EQ(tapRight, callRight);
}

INSTANTIATE_TEST_SUITE_P(DelayBuffer, Taps,
                         ::testing::Values(TapCase {"WholeCrossfadeInOneStretch", 4096, 20000, 3000},
                                           TapCase {"StretchesCutTheCrossfade", 37, 20000, 3000},
                                           TapCase {"SecondChangeDuringTheCrossfade", 64, 20000, 200},
                                           TapCase {"AcrossTheEndOfTheRing", 100, kCapacity - 150, 3000},
                                           // A tap per sample: some end on the last slot of the ring.
                                           TapCase {"OneSampleTapsAcrossTheEndOfTheRing", 1, kCapacity + 4000, 3000}),
                         [](const auto& info) { return std::string(info.param.name); });
