// The sequencer as a set of tracks: sizing, lookup, and operations that reach every track.
#include "SequencerTestSupport.h"
#include "StepSequencer.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>
#include <string>
#include <vector>

using namespace seqtest;

namespace {

// Checks a set of step tracks through the calls that act on the whole set: building and resizing,
// lookup by index, play, process, speed, clear and tempo. The tests drive the sequencer and then
// read the state of its tracks directly. One parameterized test clocks the sequencer beside five
// separate tracks given the same changes and demands equal state after each block. Another feeds
// in unusable tempi and rates and then runs a pattern to show that the clock still works.
TEST(StepSequencer, BuildsFourTracksInTheirBuiltState)
{
    StepSequencer sequencer;
    ASSERT_EQ(sequencer.getNbTrack(), 4);
    const StepTrack& track = *sequencer.getStepTrack(3);
    EXPECT_EQ(track.nbStep, 32);
    EXPECT_EQ(track.stepLength, 0.125);
    EXPECT_EQ(track.patternLength(), 4.0);
    EXPECT_EQ(track.samplePerBeat, 22050.0);
    EXPECT_EQ(track.speed, 1.0);
    EXPECT_TRUE(track.empty);
    EXPECT_FALSE(track.automationActive);
    EXPECT_FALSE(track.keepAutomationOnce);
    EXPECT_EQ(track.defaultValue, 0.0);
    EXPECT_EQ(track.fifoWrite, 0);
    for (int k = 0; k < 32; ++k) {
        const Step& step = *track.getStep(k);
        EXPECT_EQ(step.index, k);
        // Multiples of 0.125 are exact in binary, so plain equality holds up to the last start, 31
        // * 0.125 = 3.875 beats.
        EXPECT_EQ(step.start, k * 0.125);
        EXPECT_EQ(step.value, 0.5);
        EXPECT_EQ(step.defaultValue, 0.5);
    }
}

TEST(StepSequencer, SetNbTrackRebuildsAllTracksAndIgnoresCountsBelowOne)
{
    StepSequencer sequencer;
    enterRamp(*sequencer.getStepTrack(0));
    sequencer.setNbTrack(5);
    ASSERT_EQ(sequencer.getNbTrack(), 5);
    EXPECT_TRUE(sequencer.getStepTrack(0)->empty);
    // The ramp had put 9 / 31, about 0.29, here; 0.5 shows that resizing does not carry patterns
    // over, even for tracks that existed before.
    EXPECT_EQ(sequencer.getStepTrack(0)->getStep(9)->value, 0.5);

    StepTrack* fifth = sequencer.getStepTrack(4);
    for (int bad : {0, -3}) {
        sequencer.setNbTrack(bad);
        EXPECT_EQ(sequencer.getNbTrack(), 5);
        // The same address as before the call shows that a bad count leaves the set alone instead
        // of rebuilding it at the old size.
        EXPECT_EQ(sequencer.getStepTrack(4), fifth);
    }
}

TEST(StepSequencer, TrackLookupOutsideTheSetGivesNone)
{
    StepSequencer sequencer;
    sequencer.setNbTrack(5);
    // With five tracks, 5 is the first index past the end.
    for (int bad : {-1, 5, 100}) {
        EXPECT_EQ(sequencer.getStepTrack(bad), nullptr) << bad;
        EXPECT_EQ(sequencer.getTrackFifoStep(bad), nullptr) << bad;
    }
    EXPECT_EQ(sequencer.getTrackFifoStep(4), sequencer.getStepTrack(4)->getFifoStep());
}

TEST(StepSequencer, ProcessPlayAndSpeedReachEveryTrack)
{
    StepSequencer sequencer;
    sequencer.setNbTrack(5);
    for (int t = 0; t < 5; ++t)
        enterRamp(*sequencer.getStepTrack(t));
    // Set before play, because play places a track according to its speed.
    sequencer.getStepTrack(2)->setSpeed(0.5);

    sequencer.play(6.5);
    sequencer.process(1);
    for (int t = 0; t < 5; ++t) {
        const StepTrack& track = *sequencer.getStepTrack(t);
        // Beat 6.5 wraps to 2.5 in the 4-beat pattern, and 2.5 / 0.125 is step 20. At half speed
        // the track is at 3.25 beats, which is step 26.
        const int expectedStep = t == 2 ? 26 : 20;
        EXPECT_EQ(track.currentStep, expectedStep + 1) << t;
        // A single message: play jumps to the step that is due and does not queue the ones before
        // it.
        ASSERT_EQ(track.fifoWrite, 1) << t;
        EXPECT_EQ(sequencer.getTrackFifoStep(t)[0].index, expectedStep) << t;
    }

    sequencer.setSpeed(0.25);
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(sequencer.getStepTrack(t)->speed, 0.25) << t;
        // The messages asserted above were never drained, so the zero shows that a speed change
        // drops what is still queued.
        EXPECT_EQ(sequencer.getStepTrack(t)->fifoWrite, 0) << t;
    }

    sequencer.clear();
    for (int t = 0; t < 5; ++t) {
        EXPECT_TRUE(sequencer.getStepTrack(t)->empty) << t;
        EXPECT_EQ(sequencer.getStepTrack(t)->getStep(0)->value, 0.5) << t;
    }
}

// Tracks clocked together share work (the first track's tick, an Empty track's whole clock) only where it
// gives exactly what clocking each alone gives: one out of step, one at another speed, a pattern. Empty tracks in
// step right after the first take its clock in a loop of their own, so the layouts put them first and later too.
struct ClockedTogetherCase
{
    const char* name;
    // Track indices, one for each role. Track 0 is in no role in either layout, so it stays an
    // Empty track at unit speed for the others to share with.
    int outOfStep, slower, pattern, patternLater;
};

// GoogleTest finds this by its name and prints the case through it instead of dumping the bytes.
void PrintTo(const ClockedTogetherCase& c, std::ostream* os) { *os << c.name; }

class StepSequencerClockedTogether : public ::testing::TestWithParam<ClockedTogetherCase>
{};

TEST_P(StepSequencerClockedTogether, TracksEndAsIfClockedAlone)
{
    const ClockedTogetherCase c = GetParam();
    StepSequencer sequencer;
    sequencer.setNbTrack(5);
    std::vector<StepTrack> alone(5);
    // Makes one change to a sequencer track and to its twin that is clocked alone, so that a later
    // difference can come only from clocking together.
    const auto both = [&](int t, auto&& change) {
        change(*sequencer.getStepTrack(t));
        change(alone[static_cast<size_t>(t)]);
    };
    // Puts this track 1000 samples, about 0.045 beats, ahead of the others.
    both(c.outOfStep, [](StepTrack& track) { track.process(1000); });
    both(c.slower, [](StepTrack& track) { track.setSpeed(0.5); });
    both(c.pattern, [](StepTrack& track) { enterRamp(track); });
    int block = 0;
    for (int n : {211, 7, 2757, 512, 1, 4096, 300, 64, 88200, 129}) {
        // True before the sixth block, after 211 + 7 + 2757 + 512 + 1 = 3488 samples. The track is
        // then about 0.158 beats in, past the start of step 1, so it has to leave the shared clock
        // in mid-pattern.
        if (block++ == 5)
            both(c.patternLater, [](StepTrack& track) { enterRamp(track); }); // a pattern arrives on a track in step
        sequencer.process(n);
        for (int t = 0; t < 5; ++t) {
            SCOPED_TRACE(t);
            StepTrack& track = *sequencer.getStepTrack(t);
            StepTrack& solo = alone[static_cast<size_t>(t)];
            solo.process(n);
            // Compared without tolerance: shared work must round exactly as a lone clock does, or
            // the sums would drift apart over many blocks.
            ASSERT_EQ(track.position, solo.position) << "block of " << n;
            ASSERT_EQ(track.referencePosition, solo.referencePosition);
            ASSERT_EQ(track.tickPhase, solo.tickPhase);
            ASSERT_EQ(track.currentStep, solo.currentStep);
            ASSERT_EQ(track.stepStarted, solo.stepStarted);
            ASSERT_EQ(track.tickPassed, solo.tickPassed);
            ASSERT_EQ(track.fifoWrite, solo.fifoWrite);
            track.fifoWrite = solo.fifoWrite = 0; // as the delay line drains them
        }
    }
}

// In the second layout track 1 is Empty and in step right behind track 0 until its pattern
// arrives; in the first, track 1 is out of step and track 3 is the one in step. The last argument
// turns the case name into the test's suffix, which must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Layouts, StepSequencerClockedTogether,
                         ::testing::Values(ClockedTogetherCase {"OutOfStepFirst", 1, 2, 4, 3},
                                           ClockedTogetherCase {"EmptyInStepFirst", 4, 3, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepSequencer, UpdateTempoSetsEveryTrack)
{
    StepSequencer sequencer;
    sequencer.setNbTrack(5);
    sequencer.updateTempo(140.0, 48000.0);
    for (int t = 0; t < 5; ++t)
        EXPECT_DOUBLE_EQ(sequencer.getStepTrack(t)->samplePerBeat, 60.0 * 48000.0 / 140.0) << t;
}

struct BadTempoCase
{
    double tempo;
    double sampleRate;
};

void PrintTo(const BadTempoCase& c, std::ostream* os) { *os << c.tempo << " BPM, " << c.sampleRate << " Hz"; }

class StepSequencerBadTempo : public ::testing::TestWithParam<BadTempoCase>
{};

// The clock keeps its last good rate instead of dividing by zero or running backwards.
TEST_P(StepSequencerBadTempo, LeavesTheClockAsItWas)
{
    const BadTempoCase c = GetParam();
    StepSequencer sequencer;
    // Gives 60 * 44100 / 90 = 29400 samples per beat, unlike the built 22050, so keeping the last
    // rate can be told from falling back to the first.
    sequencer.updateTempo(90.0, 44100.0);
    sequencer.updateTempo(c.tempo, c.sampleRate);
    for (int t = 0; t < sequencer.getNbTrack(); ++t)
        EXPECT_EQ(sequencer.getStepTrack(t)->samplePerBeat, 29400.0) << t;

    StepTrack& track = *sequencer.getStepTrack(0);
    enterRamp(track);
    // Four beats are one pass of the pattern, a step every 3675 samples. The next pass would begin
    // at sample 117600, just past the end, so 32 steps start and not 33.
    const std::vector<StartedStep> started = runAndDrain(track, 29400 * 4, 512);
    EXPECT_EQ(started.size(), 32u);
}

// NaN compares false with everything, so a test for zero or less alone would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The last case is finite and positive but still refused: 60 * 44100 / 1e9 is about 0.0026 samples
// per beat, so many whole patterns would pass within one sample.
INSTANTIATE_TEST_SUITE_P(Tempi, StepSequencerBadTempo,
                         ::testing::Values(BadTempoCase {0.0, 44100.0}, BadTempoCase {120.0, 0.0},
                                           BadTempoCase {0.0, 0.0}, BadTempoCase {-120.0, 44100.0},
                                           BadTempoCase {kNaN, 44100.0}, BadTempoCase {120.0, kInf},
                                           BadTempoCase {1e9, 44100.0}));

} // namespace
