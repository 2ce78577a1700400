// Re-synchronising to the host position, and inputs that must never push a step index out of
// 0..31, stall the clock or poison the position.
#include "SequencerTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <vector>

using namespace seqtest;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct PlayCase
{
    double speed;
    double hostBeats;
    double position;
    int currentStep;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << "speed " << c.speed << ", host beat " << c.hostBeats; }

class StepTrackPlay : public ::testing::TestWithParam<PlayCase>
{};

TEST_P(StepTrackPlay, LocksToTheHostBarGridAndStartsTheContainingStepAtOnce)
{
    const PlayCase c = GetParam();
    StepTrack track;
    enterRamp(track);
    track.setSpeed(c.speed);
    track.play(c.hostBeats);
    EXPECT_DOUBLE_EQ(track.position, c.position);
    EXPECT_EQ(track.referencePosition, track.position);
    EXPECT_EQ(track.currentStep, c.currentStep);

    track.process(1);
    ASSERT_EQ(track.fifoWrite, 1);
    EXPECT_EQ(track.getFifoStep()[0].index, c.currentStep);
    EXPECT_EQ(track.getFifoStep()[0].sampleOffset, 0);
}

INSTANTIATE_TEST_SUITE_P(
    HostPositions, StepTrackPlay,
    ::testing::Values(PlayCase {1.0, 6.5, 2.5, 20}, PlayCase {0.5, 6.5, 3.25, 26}, PlayCase {1.0, 0.0, 0.0, 0},
                      PlayCase {1.0, 4.0, 0.0, 0}, PlayCase {0.25, 17.0, 0.25, 2}, PlayCase {1.0, 1e9 + 1.0, 1.0, 8},
                      // Pre-roll: before the song start the pattern is where it would be in the bar before.
                      PlayCase {1.0, -0.5, 3.5, 28}, PlayCase {1.0, -4.0, 0.0, 0}, PlayCase {0.5, -6.5, 0.75, 6},
                      PlayCase {0.125, -1000.25, 2.96875, 23}, PlayCase {1.0, -1e-18, 0.0, 0},
                      // A host position that is not a number restarts the pattern.
                      PlayCase {1.0, kNaN, 0.0, 0}, PlayCase {1.0, kInf, 0.0, 0}, PlayCase {1.0, -kInf, 0.0, 0}));

// A pre-roll then a whole bar of clocking: every message names a step inside the track.
TEST(StepTrackPlayPreRoll, NegativeStartPlaysOnThroughTheBarLine)
{
    StepTrack track;
    enterRamp(track);
    track.play(-0.25);
    const std::vector<StartedStep> started = runAndDrain(track, kBarSamples, 512);
    ASSERT_EQ(started.size(), 32u);
    EXPECT_EQ(started[0].index, 30);
    EXPECT_EQ(started[1].index, 31);
    EXPECT_EQ(started[2].index, 0); // the song's bar line
    expectFirstSampleAtOrAfter(started[2].sample, 0.25 * kSamplePerBeat);
}

struct BadSpeedCase
{
    double speed;
    double expectedSpeed; // what the track runs at afterwards
};

void PrintTo(const BadSpeedCase& c, std::ostream* os) { *os << "speed " << c.speed; }

class StepTrackBadSpeed : public ::testing::TestWithParam<BadSpeedCase>
{};

TEST_P(StepTrackBadSpeed, StepIndicesStayInsideTheTrackAndTheClockRuns)
{
    const BadSpeedCase c = GetParam();
    StepTrack track;
    enterRamp(track);
    track.process(50000); // somewhere inside the bar
    track.resetStepFifo();

    track.setSpeed(c.speed);
    EXPECT_EQ(track.speed, c.expectedSpeed);
    EXPECT_GE(track.currentStep, 0);
    EXPECT_LE(track.currentStep, 32);

    const std::vector<StartedStep> started = runAndDrain(track, 2 * kBarSamples, 512);
    for (const StartedStep& s : started) {
        ASSERT_GE(s.index, 0);
        ASSERT_LT(s.index, 32);
    }
    EXPECT_TRUE(std::isfinite(track.position));
    EXPECT_GE(track.position, 0.0);
    EXPECT_LT(track.position, track.patternLength() + 1e-9);
    EXPECT_FALSE(track.fifoOverflow);
    if (c.expectedSpeed == 0.0)
        EXPECT_EQ(started.size(), 1u); // a stopped track starts its current step once
    else
        EXPECT_GE(started.size(), 63u);
}

INSTANTIATE_TEST_SUITE_P(Speeds, StepTrackBadSpeed,
                         ::testing::Values(BadSpeedCase {0.0, 0.0}, BadSpeedCase {kNaN, 1.0}, BadSpeedCase {-0.5, 1.0},
                                           BadSpeedCase {kInf, 1.0}, BadSpeedCase {-kInf, 1.0},
                                           BadSpeedCase {1e300, 1.0}, BadSpeedCase {2.0, 1.0}));

} // namespace
