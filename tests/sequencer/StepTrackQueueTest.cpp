// The step queue and the track's flags: overflow, speed changes, Empty tracks, clear, empty blocks.
#include "SequencerTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace seqtest;

namespace {

// Drives a StepTrack directly and reads back its queue slots, counters and flags. Each test starts
// from the ramp that SetUp enters, where step k holds k / 31, so a value identifies its step.
// Clocking with process starts steps, and each start on a track that is not Empty queues a message
// through the same limits that addStepMsg shows when called by hand. Nothing here drains the
// queue, so fifoWrite is the number of pending messages. After a block, currentStep names the step
// that starts next, not the one sounding.
class StepQueue : public ::testing::Test
{
protected:
    void SetUp() override { enterRamp(track); }

    // A track with a few steps started and their messages still pending (nobody drained them).
    void queueFourSteps()
    {
        track.process(10000); // steps 0..3 start at 0, 2757, 5513, 8269
        ASSERT_EQ(track.fifoWrite, 4);
    }

    StepTrack track;
};

// The queue holds 254 messages. The return value reports the overflow state rather than whether
// this message was stored, so a caller cannot take false to mean the message was lost.
TEST_F(StepQueue, The255thMessageIsDroppedAndOverflowStaysUntilReset)
{
    const Step* step = track.getStep(3);
    for (int k = 0; k < 254; ++k)
        ASSERT_TRUE(track.addStepMsg(step)) << k;
    EXPECT_EQ(track.fifoWrite, 254);
    EXPECT_FALSE(track.fifoOverflow);
    EXPECT_EQ(track.getFifoStep()[253].index, 3);
    EXPECT_DOUBLE_EQ(track.getFifoStep()[253].value, 3 / 31.0);

    EXPECT_FALSE(track.addStepMsg(track.getStep(7)));
    EXPECT_TRUE(track.fifoOverflow);
    EXPECT_EQ(track.fifoWrite, 254);
    EXPECT_EQ(track.getFifoStep()[0].index, 3); // nothing overwritten by the dropped message

    // Once the reader frees a slot the next message is queued, but the overflow is still reported.
    --track.fifoWrite;
    // Returns false although the message lands in slot 253: the flag raised by the earlier drop is
    // still set.
    EXPECT_FALSE(track.addStepMsg(track.getStep(9)));
    EXPECT_EQ(track.fifoWrite, 254);
    EXPECT_EQ(track.getFifoStep()[253].index, 9);
    EXPECT_TRUE(track.fifoOverflow);

    track.resetStepFifo();
    EXPECT_FALSE(track.fifoOverflow);
    EXPECT_EQ(track.fifoWrite, 0);
    EXPECT_EQ(track.fifoRead, 0);
    // The reset also zeroes the slots, not just the counters, so no old message can be read from
    // them.
    EXPECT_EQ(track.getFifoStep()[253].index, 0);
    EXPECT_EQ(track.getFifoStep()[253].value, 0.0);
    EXPECT_TRUE(track.addStepMsg(step));
}

// Eight bars with nobody draining start 256 steps: 254 are kept in order, the rest dropped.
TEST_F(StepQueue, UndrainedClockingFillsTheQueueInStepOrder)
{
    track.process(static_cast<int>(8 * kBarSamples + 1));
    EXPECT_EQ(track.fifoWrite, 254);
    EXPECT_TRUE(track.fifoOverflow);
    for (int slot = 0; slot < 254; ++slot)
        ASSERT_EQ(track.getFifoStep()[slot].index, slot % 32) << slot;
    // Slot 33 is step 1 of the second bar. Offsets count from the start of the block and do not
    // wrap at the bar line, hence one bar plus 2757.
    EXPECT_EQ(track.getFifoStep()[33].sampleOffset, 2757 + kBarSamples);
}

// The value is copied into the message when the step starts, so the edit must come before process
// to be heard. A step lasts 2756.25 samples, and step 1 starts on the first whole sample after
// that, 2757.
TEST_F(StepQueue, MessagesCarryTheStepValueAtItsStartAndZeroReserved)
{
    track.setStepValue(1, 0.8);
    track.process(3000);
    ASSERT_EQ(track.fifoWrite, 2);
    const StepMsg& msg = track.getFifoStep()[1];
    EXPECT_EQ(msg.index, 1);
    EXPECT_EQ(msg.value, 0.8);
    EXPECT_EQ(msg.sampleOffset, 2757);
    EXPECT_EQ(msg.reserved, 0);
    EXPECT_EQ(track.getStep(1)->sampleOffset, 2757);

    track.setStepValue(1, 0.1); // a later edit does not rewrite a queued message
    EXPECT_EQ(msg.value, 0.8);
}

// A null step, a write index outside the queue and an Empty track are all refused without raising
// fifoOverflow. That flag is kept for a full queue, where fifoWrite is exactly 254.
TEST_F(StepQueue, RefusedMessagesWriteNothing)
{
    EXPECT_FALSE(track.addStepMsg(nullptr));
    for (int badWrite : {-1, 255, 1000}) {
        track.fifoWrite = badWrite;
        EXPECT_FALSE(track.addStepMsg(track.getStep(0))) << badWrite;
        EXPECT_EQ(track.fifoWrite, badWrite);
    }
    // A valid index again, so that the Empty flag is the only reason left for the refusal.
    track.fifoWrite = 0;
    track.empty = true;
    EXPECT_FALSE(track.addStepMsg(track.getStep(0)));
    EXPECT_EQ(track.fifoWrite, 0);
    EXPECT_FALSE(track.fifoOverflow);
}

// keepsPending is true exactly where both speeds are equal.
struct SpeedChangeCase
{
    double from;
    double to;
    bool keepsPending;
};

void PrintTo(const SpeedChangeCase& c, std::ostream* os) { *os << "speed " << c.from << " to " << c.to; }

// Takes the parameter through WithParamInterface because StepQueue already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class StepQueueSpeedChange : public StepQueue, public ::testing::WithParamInterface<SpeedChangeCase>
{};

TEST_P(StepQueueSpeedChange, SameSpeedKeepsPendingMessagesOtherSpeedRephases)
{
    const SpeedChangeCase c = GetParam();
    track.setSpeed(c.from);
    track.process(static_cast<int>(kBarSamples / 2)); // half a bar in: reference at beat 2
    const int pending = track.fifoWrite;
    ASSERT_GT(pending, 0);
    const double positionBefore = track.position;
    const int stepBefore = track.currentStep;
    track.fifoOverflow = true; // must survive a speed change

    track.setSpeed(c.to);
    EXPECT_EQ(track.speed, c.to);
    EXPECT_TRUE(track.fifoOverflow);
    if (c.keepsPending) {
        EXPECT_EQ(track.fifoWrite, pending);
        EXPECT_EQ(track.position, positionBefore);
        EXPECT_EQ(track.currentStep, stepBefore);
    } else {
        EXPECT_EQ(track.fifoWrite, 0);
        EXPECT_DOUBLE_EQ(track.position, track.referencePosition * c.to);
        EXPECT_EQ(track.currentStep, static_cast<int>(track.position / track.stepLength));
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, StepQueueSpeedChange,
                         ::testing::Values(SpeedChangeCase {1.0, 1.0, true}, SpeedChangeCase {0.25, 0.25, true},
                                           SpeedChangeCase {1.0, 0.5, false}, SpeedChangeCase {0.5, 0.125, false},
                                           SpeedChangeCase {0.125, 1.0, false}));

// The clock runs on without messages, so a track that is filled later is still in phase. 10000
// samples cover 3.63 steps: steps 0 to 3 have started and 4 is next. stepStarted describes the
// whole block, so it stays set although the last start was at sample 8269.
TEST_F(StepQueue, EmptyTrackQueuesNothingButAdvances)
{
    track.empty = true;
    track.process(10000);
    EXPECT_EQ(track.fifoWrite, 0);
    EXPECT_EQ(track.currentStep, 4);
    EXPECT_TRUE(track.stepStarted);
    EXPECT_NEAR(track.position, 10000 / kSamplePerBeat, 1e-12);
}

// The defaults are changed without touching the values, which stay on the ramp. Reading 0.3 from
// every step afterwards therefore proves that clear copied the defaults. Position, current step
// and speed survive, so clearing during playback does not shift the track against the host.
TEST_F(StepQueue, ClearRestoresDefaultsAndKeepsThePosition)
{
    track.setAllDefaultValue(0.3, false);
    track.setSpeed(0.5);
    track.process(30000);
    track.fifoOverflow = true;
    const double position = track.position;
    const int currentStep = track.currentStep;
    ASSERT_GT(track.fifoWrite, 0);

    track.clear();
    EXPECT_FALSE(track.automationActive);
    EXPECT_TRUE(track.empty);
    for (int k = 0; k < track.nbStep; ++k)
        EXPECT_EQ(track.getStep(k)->value, 0.3) << k;
    EXPECT_EQ(track.defaultValue, 0.3);
    EXPECT_EQ(track.fifoWrite, 0);
    EXPECT_FALSE(track.fifoOverflow);
    EXPECT_EQ(track.getFifoStep()[0].index, 0);
    EXPECT_EQ(track.getFifoStep()[0].value, 0.0);
    EXPECT_EQ(track.position, position);
    EXPECT_EQ(track.currentStep, currentStep);
    EXPECT_EQ(track.speed, 0.5);
}

// The second argument decides whether the values follow the new default. Setting all values, in
// turn, leaves the defaults alone.
TEST_F(StepQueue, DefaultValuesWithAndWithoutTheValues)
{
    track.setAllDefaultValue(1.0, false);
    EXPECT_EQ(track.defaultValue, 1.0);
    EXPECT_EQ(track.getStep(5)->defaultValue, 1.0);
    EXPECT_EQ(track.getStep(5)->value, 5 / 31.0);
    track.setAllDefaultValue(0.25, true);
    EXPECT_EQ(track.getStep(5)->value, 0.25);
    track.setAllStepValue(0.75);
    EXPECT_EQ(track.getStep(31)->value, 0.75);
    EXPECT_EQ(track.getStep(31)->defaultValue, 0.25);
}

// Reads give null and writes are dropped. Checking the full ramp afterwards shows that a bad index
// was not clamped or wrapped onto a real step, which would have left 0.9 there.
TEST_F(StepQueue, StepIndicesOutsideTheTrackAreIgnored)
{
    for (int bad : {-1, 32, 1000}) {
        EXPECT_EQ(track.getStep(bad), nullptr) << bad;
        track.setStepValue(bad, 0.9);
    }
    for (int k = 0; k < track.nbStep; ++k)
        EXPECT_EQ(track.getStep(k)->value, k / 31.0) << k;
    EXPECT_EQ(track.getStep(31)->start, 3.875);
}

// 2758 samples end just after step 1 starts at sample 2757, so both flags are set. They are raised
// again by hand in each round because the previous call cleared them. A negative count must behave
// like zero and not move the clock backwards.
TEST_F(StepQueue, BlockOfNoSamplesOnlyClearsTheTwoFlags)
{
    track.process(2758);
    ASSERT_TRUE(track.stepStarted);
    ASSERT_TRUE(track.tickPassed);
    const double position = track.position;
    const int pending = track.fifoWrite;
    for (int none : {0, -5}) {
        track.stepStarted = true;
        track.tickPassed = true;
        track.process(none);
        EXPECT_FALSE(track.stepStarted);
        EXPECT_FALSE(track.tickPassed);
        EXPECT_EQ(track.position, position);
        EXPECT_EQ(track.currentStep, 2);
        EXPECT_EQ(track.fifoWrite, pending);
    }
}

} // namespace
