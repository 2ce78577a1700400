#include "DelayBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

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
