/*
 * Drives the engine through setParameter and checks both ends: the value getParameter reports and
 * the state that arrives in the delay line and its five step tracks. No audio is rendered, so
 * everything checked has to take effect within the call itself. Some ids work together: 11 selects
 * the track that a later 12 writes to, and 46 wakes tracks depending on whether they hold a
 * pattern. The fixture gives its tests a fresh engine each, while the last test builds one from
 * stored preferences.
 */
#include "Ondrel3FX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class Ondrel3FXParameterTest : public ::testing::Test
{
protected:
    // Gives write access to the engine's own track, so tests can put it into a state directly
    // instead of playing it there.
    StepTrack& track(int i) { return *fx->delay.sequencer.getStepTrack(i); }

    std::unique_ptr<Ondrel3FX> fx = std::make_unique<Ondrel3FX>();
};

TEST_F(Ondrel3FXParameterTest, StartValues)
{
    struct Case
    {
        int32_t id;
        double value;
    };
    const Case cases[] = {{0, 0.5},  {1, 0.75}, {2, 0.5},  {3, 0.25}, {4, 0.5},  {5, 0.0},  {6, 1.0},
                          {7, 0.0},  {8, 0.0},  {9, 0.0},  {10, 0.0}, {11, 0.0}, {12, 0.0}, {46, 0.0},
                          {47, 0.0}, {48, 0.5}, {49, 0.5}, {50, 0.0}, {51, 0.0}, {52, 1.0}, {53, 1.0}};
    for (const Case& c : cases)
        EXPECT_EQ(fx->getParameter(c.id), c.value) << c.id;
    // Building the engine must not count as a change, so neither flag is up before the first
    // setParameter.
    EXPECT_FALSE(fx->sequencerTick);
    EXPECT_FALSE(fx->sequencerDirty);
}

TEST_F(Ondrel3FXParameterTest, SwitchesTurnOnAtOneHalf)
{
    struct Case
    {
        int32_t id;
        double value;
        double readBack;
    };
    // The order matters for id 5: not-a-number follows 1.0 and must read back as 1, where a plain
    // "value >= 0.5" would give 0. Switches read back as exactly 0 or 1, so 0.7 returns as 1.
    const Case cases[] = {
        {5, 0.5, 1.0},    {5, 0.4999, 0.0}, {5, 1.0, 1.0}, {5, kNaN, 1.0},   {5, 0.0, 0.0},
        {6, 0.4999, 0.0}, {6, 0.5, 1.0},    {9, 0.5, 1.0}, {9, 0.4999, 0.0}, {7, 0.7, 1.0},
        {7, 0.4999, 0.0}, {7, 0.5, 1.0},    {8, 0.5, 1.0}, {8, 0.2, 0.0},
    };
    for (const Case& c : cases) {
        fx->setParameter(c.id, c.value);
        EXPECT_EQ(fx->getParameter(c.id), c.readBack) << "id " << c.id << " value " << c.value;
    }
    fx->setParameter(5, 0.5);
    EXPECT_TRUE(fx->delay.pingPong);
    fx->setParameter(6, 0.2);
    EXPECT_FALSE(fx->delay.sync);
    fx->setParameter(9, 0.9);
    EXPECT_TRUE(fx->delay.freeze);
}

// Unlike the switches, ids 47 and 53 keep the number they were given, and only the delay line's
// flag is decided at one half: 0.2 reads back as 0.2 while the flag is off.
TEST_F(Ondrel3FXParameterTest, SettingsSwitchTheDelayLineFlags)
{
    fx->setParameter(47, 0.5);
    EXPECT_TRUE(fx->delay.alwaysRunSeq);
    EXPECT_EQ(fx->getParameter(47), 0.5); // stored as given, not as 1.0
    fx->setParameter(47, 0.4999);
    EXPECT_FALSE(fx->delay.alwaysRunSeq);

    fx->setParameter(53, 0.2);
    EXPECT_FALSE(fx->delay.timeFreeze);
    EXPECT_EQ(fx->getParameter(53), 0.2);
    fx->setParameter(53, 0.6);
    EXPECT_TRUE(fx->delay.timeFreeze);
}

TEST_F(Ondrel3FXParameterTest, StepParametersAndRecallReadBackAsZero)
{
    // 0.8 is written so that a stored value could not pass for the zero that is expected.
    for (int32_t id : {13, 20, 44, 45, 46}) {
        fx->setParameter(id, 0.8);
        EXPECT_EQ(fx->getParameter(id), 0.0) << id;
    }
}

TEST_F(Ondrel3FXParameterTest, IdsOutsideTheSetAreIgnored)
{
    // -1 and 54 lie directly beside the valid range 0..53, where an off-by-one in a bounds check
    // would show.
    for (int32_t id : {-1, 54, 1000}) {
        fx->sequencerDirty = false;
        fx->setParameter(id, 0.9);
        EXPECT_EQ(fx->getParameter(id), 0.0) << id;
        EXPECT_FALSE(fx->sequencerDirty) << id;
    }
}

TEST_F(Ondrel3FXParameterTest, DelayControlsAreStoredAndPassedOn)
{
    fx->setParameter(0, 0.3);
    fx->setParameter(1, 0.6);
    fx->setParameter(3, 0.9);
    fx->setParameter(4, 0.1);
    EXPECT_EQ(fx->getParameter(0), 0.3);
    EXPECT_EQ(fx->delay.dryWet, 0.3);
    EXPECT_EQ(fx->delay.volume, 0.6);
    EXPECT_EQ(fx->delay.feedback, 0.9);
    EXPECT_EQ(fx->delay.tune, 0.1);
    // Sync on: the time control snaps to tenths; the engine still reports the value it was given.
    fx->setParameter(2, 0.37);
    EXPECT_EQ(fx->getParameter(2), 0.37);
    // Cut down to the tenth below, not rounded: 0.37 gives 0.3 and not 0.4.
    EXPECT_EQ(fx->delay.timeValue, 0.3);
}

TEST_F(Ondrel3FXParameterTest, ValuesAreTakenAsTheControllersParametersTakeThem)
{
    // Not a number: refused; anything else kept within 0..1, infinities included.
    for (int32_t id : {0, 1, 2, 3, 4, 48, 49, 50, 52}) {
        const double before = fx->getParameter(id);
        fx->setParameter(id, kNaN);
        EXPECT_EQ(fx->getParameter(id), before) << id;
        fx->setParameter(id, std::numeric_limits<double>::infinity());
        EXPECT_EQ(fx->getParameter(id), 1.0) << id;
        fx->setParameter(id, -7.0);
        EXPECT_EQ(fx->getParameter(id), 0.0) << id;
    }
    // The limited value has to reach the delay line as well, not just the copy that getParameter
    // reads.
    fx->setParameter(3, 7.0);
    EXPECT_EQ(fx->delay.feedback, 1.0);
    fx->setParameter(0, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(fx->delay.dryWet, 0.0);
}

TEST_F(Ondrel3FXParameterTest, SpeedGoesToTheSelectedTrackOnly)
{
    fx->setParameter(11, 1.0); // track 4, "Filter"
    fx->setParameter(12, 0.0);
    EXPECT_EQ(track(4).speed, 0.125);
    fx->setParameter(12, 1.0);
    EXPECT_EQ(track(4).speed, 1.0);
    // The index is the value times 3, cut down, into the speeds 0.125, 0.25, 0.5 and 1: 0.5 gives
    // 1.5 and so index 1, 0.7 gives 2.1 and so index 2.
    fx->setParameter(12, 0.5); // index 1
    EXPECT_EQ(track(4).speed, 0.25);

    fx->setParameter(11, 0.25); // track 1, "Volume"
    fx->setParameter(12, 0.7);  // index 2
    EXPECT_EQ(track(1).speed, 0.5);
    // Moving the selection leaves the speed already given to track 4 alone; it only steers later
    // writes of id 12.
    EXPECT_EQ(track(4).speed, 0.25);
    for (int other : {0, 2, 3})
        EXPECT_EQ(track(other).speed, 1.0) << other;
}

TEST_F(Ondrel3FXParameterTest, SpeedValuesOutsideTheRangeStayInsideTheTable)
{
    fx->setParameter(11, 0.0);
    // Unlimited, -3 would give index -9, in front of the speed table.
    fx->setParameter(12, -3.0);
    EXPECT_EQ(track(0).speed, 0.125);
    fx->setParameter(12, 7.0);
    EXPECT_EQ(track(0).speed, 1.0);
    fx->setParameter(11, 9.0); // selection beyond the last track picks the last
    fx->setParameter(12, 0.5);
    EXPECT_EQ(track(4).speed, 0.25);
}

TEST_F(Ondrel3FXParameterTest, SequencerRelevantChangesMarkTheDisplayDirty)
{
    for (int32_t id : {0, 1, 2, 3, 4, 10, 11, 12, 13, 46}) {
        // Cleared before every write, because a flag left up by the previous id would hide one
        // that fails to raise it.
        fx->sequencerDirty = false;
        fx->setParameter(id, 0.5);
        EXPECT_TRUE(fx->sequencerDirty) << id;
    }
    for (int32_t id : {5, 6, 7, 8, 9, 14, 44, 47, 48, 49, 50, 51, 52, 53}) {
        fx->sequencerDirty = false;
        fx->setParameter(id, 0.5);
        EXPECT_FALSE(fx->sequencerDirty) << id;
    }
}

TEST_F(Ondrel3FXParameterTest, AHandChangeSuspendsAnActiveTrackUnlessKeptOnce)
{
    // Knob id n belongs to track n for ids 0 to 4, so one write per knob touches each track once.
    for (int t = 0; t < 5; ++t) {
        track(t).empty = false;
        track(t).automationActive = true;
    }
    track(3).keepAutomationOnce = true;
    for (int32_t id = 0; id < 5; ++id)
        fx->setParameter(id, 0.4);
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(track(t).automationActive, t == 3) << t;
    EXPECT_FALSE(track(3).keepAutomationOnce);
    // The exemption was used up by the first write, so the second one suspends track 3 like the
    // others.
    fx->setParameter(3, 0.4);
    EXPECT_FALSE(track(3).automationActive);
}

TEST_F(Ondrel3FXParameterTest, RecallAtZeroReactivatesTracksWithAPattern)
{
    track(1).empty = false;
    track(2).empty = false;
    // Writing 1 marks the display but wakes no track; that happens on the write of 0, and only for
    // tracks 1 and 2, which were given a pattern.
    fx->setParameter(46, 1.0);
    EXPECT_FALSE(track(1).automationActive);
    EXPECT_TRUE(fx->sequencerDirty);

    fx->setParameter(46, 0.0);
    EXPECT_TRUE(track(1).automationActive);
    EXPECT_TRUE(track(2).automationActive);
    for (int t : {0, 3, 4})
        EXPECT_FALSE(track(t).automationActive) << t;
}

// The preferences fill the values getParameter reads, while the delay line starts with its
// built-in flags. The two agree only once setParameter has been called for the id.
TEST(Ondrel3FXPreferences, StoredDefaultsReplaceOnlyTheEnginesCopies)
{
    EngineStartPreferences preferences;
    preferences.timeFreeze = 0.0;
    preferences.alwaysRunSeq = 1.0;
    preferences.knobSpeed = 0.3;
    auto fx = std::make_unique<Ondrel3FX>(preferences);
    EXPECT_EQ(fx->getParameter(53), 0.0);
    EXPECT_TRUE(fx->delay.timeFreeze); // until setParameter(53, ...) arrives
    EXPECT_EQ(fx->getParameter(47), 1.0);
    EXPECT_FALSE(fx->delay.alwaysRunSeq);
    EXPECT_EQ(fx->getParameter(52), 0.3);
    EXPECT_EQ(fx->getParameter(48), 0.5); // absent keys keep the built-in start values
    // The value equals the one already stored, yet it must still be passed on: skipping unchanged
    // values in setParameter would leave timeFreeze on.
    fx->setParameter(53, 0.0);
    EXPECT_FALSE(fx->delay.timeFreeze);
}

} // namespace
