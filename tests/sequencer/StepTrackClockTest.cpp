// When steps start and ticks pass, against the closed form: step k of a pattern starting at
// sample 0 starts at the first sample >= k * stepLength * samplePerBeat / speed.
#include "SequencerTestSupport.h"
#include "StepSequencer.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace seqtest;

namespace {

struct ClockCase
{
    double tempo;
    double sampleRate;
    double speed;
};

void PrintTo(const ClockCase& c, std::ostream* os)
{
    *os << c.tempo << " BPM, " << c.sampleRate << " Hz, speed " << c.speed;
}

class StepTrackClock : public ::testing::TestWithParam<ClockCase>
{};

TEST_P(StepTrackClock, EveryStepStartsAtItsClosedFormSampleAndThePatternWraps)
{
    const ClockCase c = GetParam();
    StepSequencer sequencer;
    sequencer.setNbTrack(1);
    sequencer.updateTempo(c.tempo, c.sampleRate);
    StepTrack& track = *sequencer.getStepTrack(0);
    track.setSpeed(c.speed);
    enterRamp(track);

    const double samplePerBeat = 60.0 * c.sampleRate / c.tempo;
    const double stepSamples = track.stepLength * samplePerBeat / c.speed;
    const double patternSamples = 32 * stepSamples;
    const auto total = static_cast<int64_t>(patternSamples) + 2;
    const std::vector<StartedStep> started = runAndDrain(track, total, 512);

    ASSERT_EQ(started.size(), 33u);
    for (int k = 0; k < 32; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(started[k].index, k);
        EXPECT_DOUBLE_EQ(started[k].value, k / 31.0);
        expectFirstSampleAtOrAfter(started[k].sample, k * stepSamples);
    }
    EXPECT_EQ(started[32].index, 0);
    expectFirstSampleAtOrAfter(started[32].sample, patternSamples);
}

INSTANTIATE_TEST_SUITE_P(TempoRateSpeed, StepTrackClock,
                         ::testing::Values(ClockCase {120, 44100, 1.0}, ClockCase {120, 44100, 0.5},
                                           ClockCase {120, 44100, 0.25}, ClockCase {120, 44100, 0.125},
                                           ClockCase {140, 48000, 1.0}, ClockCase {97, 96000, 0.5},
                                           ClockCase {33.3, 22050, 0.25}));

class StepTrackBlockSize : public ::testing::TestWithParam<int>
{};

// The running sum is carried across blocks, so the start samples do not depend on how the host
// cuts the stream.
TEST_P(StepTrackBlockSize, StartsDoNotDependOnTheBlockSize)
{
    StepTrack reference;
    enterRamp(reference);
    const std::vector<StartedStep> expected = runAndDrain(reference, 2 * kBarSamples + 2, 1);

    StepTrack track;
    enterRamp(track);
    const std::vector<StartedStep> started = runAndDrain(track, 2 * kBarSamples + 2, GetParam());

    ASSERT_EQ(started.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(started[k].sample, expected[k].sample) << k;
        EXPECT_EQ(started[k].index, expected[k].index) << k;
    }
    ASSERT_EQ(started.size(), 65u);
    EXPECT_EQ(started[0].sample, 0);
    EXPECT_EQ(started[1].sample, 2757); // the first sample >= 2756.25
    EXPECT_EQ(started[32].index, 0);    // one bar later the pattern starts over
    expectFirstSampleAtOrAfter(started[32].sample, kBarSamples);
}

INSTANTIATE_TEST_SUITE_P(Blocks, StepTrackBlockSize, ::testing::Values(1, 7, 64, 441, 512, 2757, 4096, 200000));

// Display ticks run at unit speed: one every 1/32 bar of host time, whatever the track speed.
TEST(StepTrackTicks, OneTickEvery32ndOfABarAtEverySpeed)
{
    std::vector<int64_t> ticksAtSpeed1;
    for (double speed : {1.0, 0.5, 0.25, 0.125}) {
        SCOPED_TRACE(speed);
        StepTrack track;
        track.setSpeed(speed);
        std::vector<int64_t> ticks;
        for (int64_t sample = 0; sample < 2 * kBarSamples + 2; ++sample) {
            track.process(1);
            if (track.tickPassed)
                ticks.push_back(sample);
        }
        ASSERT_EQ(ticks.size(), 64u);
        for (size_t j = 0; j < ticks.size(); ++j)
            expectFirstSampleAtOrAfter(ticks[j], (j + 1) * 2756.25);
        if (speed == 1.0)
            ticksAtSpeed1 = ticks;
        EXPECT_EQ(ticks, ticksAtSpeed1);
    }
}

TEST(StepTrackTicks, TickPassedOnlyForTheBlockThatContainsTheWrap)
{
    StepTrack track;
    track.process(2758); // tickPhase reaches 1/32 bar at sample 2757, the block's last
    EXPECT_TRUE(track.tickPassed);
    track.process(2000);
    EXPECT_FALSE(track.tickPassed);
    track.process(1000);
    EXPECT_TRUE(track.tickPassed);
}

// A tempo change keeps the musical position: the rest of the step plays at the new rate.
TEST(StepTrackTempo, TempoChangeMidStepKeepsThePositionInBeats)
{
    StepSequencer sequencer;
    StepTrack& track = *sequencer.getStepTrack(0);
    enterRamp(track);
    std::vector<StartedStep> started = runAndDrain(track, 1000, 1000);
    const double beatsBefore = track.position;
    EXPECT_NEAR(beatsBefore, 1000 / kSamplePerBeat, 1e-12);

    sequencer.updateTempo(60.0, 44100.0);
    EXPECT_EQ(track.samplePerBeat, 44100.0);
    EXPECT_EQ(track.position, beatsBefore);

    started = runAndDrain(track, 6000, 512);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].index, 1);
    // (0.125 - 1000 / 22050) beats at 44100 samples per beat = 3512.5 samples.
    EXPECT_EQ(started[0].sample, 3513);
}

// The clock as it ran before it was advanced event by event: every sample, wraps, due steps, then the sums.
struct PerSampleClock
{
    double position, reference, tick, advance, increment;
    int32_t currentStep;
    std::vector<StartedStep> started;
    bool tickPassed = false;

    PerSampleClock(const StepTrack& track)
        : position(track.position),
          reference(track.referencePosition),
          tick(track.tickPhase),
          advance(1.0 / track.samplePerBeat * track.speed),
          increment(1.0 / track.samplePerBeat),
          currentStep(track.currentStep)
    {}

    void run(int64_t blockStart, int n, const StepTrack& track)
    {
        tickPassed = false;
        for (int i = 0; i < n; ++i) {
            if (position >= track.patternLength()) {
                position -= track.patternLength();
                currentStep = 0;
            }
            if (reference >= track.patternLength())
                reference -= track.patternLength();
            if (tick >= track.stepLength) {
                tick -= track.stepLength;
                tickPassed = true;
            }
            for (; currentStep < track.nbStep && position >= currentStep * track.stepLength; ++currentStep)
                started.push_back({blockStart + i, currentStep, 0.0});
            position += advance;
            reference += increment;
            tick += increment;
        }
    }
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Random tempi, rates, speeds (standing still included), host positions (pre-roll included) and block sizes:
// the track must start the same steps at the same samples and end every block with the very same sums.
TEST(StepTrackClockExactness, BlockWiseClockMatchesThePerSampleClock)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double speeds[] = {1.0, 0.5, 0.25, 0.125, 0.0, 0.3};
    const double rates[] = {44100.0, 48000.0, 96000.0};
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        StepSequencer sequencer;
        sequencer.setNbTrack(1);
        sequencer.updateTempo(60.0 + 140.0 * unit(random), rates[trial % 3]);
        StepTrack& track = *sequencer.getStepTrack(0);
        enterRamp(track);
        track.setSpeed(speeds[trial % 6]);
        track.play(40.0 * unit(random) - 8.0);
        PerSampleClock expected(track);

        std::vector<StartedStep> started;
        int64_t blockStart = 0;
        for (int block = 0; block < 200; ++block) {
            const int n = 1 + static_cast<int>(unit(random) * (block % 3 == 0 ? 16 : 3000));
            const std::vector<StartedStep> some = runAndDrain(track, n, n);
            for (const StartedStep& s : some)
                started.push_back({blockStart + s.sample, s.index, 0.0});
            expected.run(blockStart, n, track);
            blockStart += n;
            ASSERT_TRUE(sameBits(track.position, expected.position)) << "block " << block;
            ASSERT_TRUE(sameBits(track.referencePosition, expected.reference)) << "block " << block;
            ASSERT_TRUE(sameBits(track.tickPhase, expected.tick)) << "block " << block;
            ASSERT_EQ(track.currentStep, expected.currentStep) << "block " << block;
            ASSERT_EQ(track.tickPassed, expected.tickPassed) << "block " << block;
        }
        ASSERT_EQ(started.size(), expected.started.size());
        for (size_t k = 0; k < started.size(); ++k) {
            EXPECT_EQ(started[k].sample, expected.started[k].sample) << k;
            EXPECT_EQ(started[k].index, expected.started[k].index) << k;
        }
    }
}

} // namespace
