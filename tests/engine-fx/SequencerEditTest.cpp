// Step edits, clears and loads on the engine, and the main-thread copy that mirrors queued edits.
#include "Ondrel3FX.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// index is a step for SetStep, a parameter id for SetParameter and a track number for LoadTrack.
// The clears use neither argument, so the defaults serve them.
SequencerCommand command(SequencerCommand::Kind kind, int32_t index = 0, double value = 0.0)
{
    SequencerCommand c;
    c.kind = kind;
    c.index = index;
    c.value = value;
    return c;
}

// Gives all steps of track t the same value. The two flags are set independently of each other and
// stored as 0 or 1.
SequencerCommand loadTrack(int32_t t, double speed, bool active, bool empty, double steps)
{
    SequencerCommand c = command(SequencerCommand::Kind::LoadTrack, t);
    c.track.speed = speed;
    c.track.automationActive = active ? 1 : 0;
    c.track.empty = empty ? 1 : 0;
    for (double& v : c.track.stepValue)
        v = steps;
    return c;
}

// Compares exactly, with no tolerance, because both sides are meant to reach their values by the
// same rules. EXPECT rather than ASSERT lets one run list every field that differs.
void expectSameState(const SequencerSnapshot& a, const SequencerSnapshot& b)
{
    for (int t = 0; t < SequencerSnapshot::kTracks; ++t) {
        const StepTrackData& x = a.tracks[static_cast<size_t>(t)];
        const StepTrackData& y = b.tracks[static_cast<size_t>(t)];
        EXPECT_EQ(x.speed, y.speed) << "track " << t;
        EXPECT_EQ(x.automationActive, y.automationActive) << "track " << t;
        EXPECT_EQ(x.empty, y.empty) << "track " << t;
        for (int i = 0; i < StepTrackData::kNbStep; ++i)
            EXPECT_EQ(x.stepValue[i], y.stepValue[i]) << "track " << t << " step " << i;
        EXPECT_EQ(a.keepAutomationOnce[static_cast<size_t>(t)], b.keepAutomationOnce[static_cast<size_t>(t)]);
    }
    for (int id = 0; id < SequencerSnapshot::kParameterSlots; ++id)
        EXPECT_EQ(a.parameters[static_cast<size_t>(id)], b.parameters[static_cast<size_t>(id)]) << "id " << id;
}

class SequencerEditTest : public ::testing::Test
{
protected:
    // Refers to the live track inside the engine, not to a snapshot, so reading it is only sound
    // while no other thread renders.
    StepTrack& track(int t) { return *fx->delay.sequencer.getStepTrack(t); }
    std::unique_ptr<Ondrel3FX> fx = std::make_unique<Ondrel3FX>();
};

TEST_F(SequencerEditTest, AStepEditActivatesTheSelectedTrackAndIndex32ChangesOnlyTheFlags)
{
    // Parameter 11 selects the track that step edits go to: 0.25, 0.5, 0.75 and 1.0 select tracks
    // 1, 2, 3 and 4.
    fx->setParameter(11, 0.5); // track 2
    // Reset after the selection so that the check below concerns the step edit alone: a step edit
    // leaves the flag down, whereas a clear raises it.
    fx->sequencerDirty = false;
    fx->setStepSequencerValue(3, 0.9);
    EXPECT_EQ(track(2).getStep(3)->value, 0.9);
    EXPECT_TRUE(track(2).automationActive);
    EXPECT_FALSE(track(2).empty);
    EXPECT_FALSE(fx->sequencerDirty);
    EXPECT_TRUE(track(0).empty);

    fx->setParameter(11, 0.75); // track 3
    // Steps run from 0 to 31. Index 32 writes no value, so all steps keep their default 0.5 and
    // 0.1 appears nowhere, yet the track still becomes active and non-empty.
    fx->setStepSequencerValue(32, 0.1);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(track(3).getStep(i)->value, 0.5);
    EXPECT_TRUE(track(3).automationActive);
    EXPECT_FALSE(track(3).empty);
}

TEST_F(SequencerEditTest, ClearsMakeTracksEmptyAndGiveTheKnobBack)
{
    fx->setParameter(1, 0.3); // Volume knob
    fx->setParameter(4, 0.8); // Filter knob
    // One step edit on each of tracks 1 and 4 makes both non-empty, so that clearing the current
    // track can be told apart from clearing all.
    for (double selection : {0.25, 1.0}) {
        fx->setParameter(11, selection);
        fx->setStepSequencerValue(0, 0.1);
    }
    // Moves the engine's volume away from the knob's 0.3; otherwise the check that the clear
    // restores 0.3 would pass without any restoring.
    fx->delay.setVolume(0.1); // as an Active track would have left it
    // The loop left track 4 selected, and clearCurrentAutomation works on the selected track.
    fx->setParameter(11, 0.25);
    fx->sequencerDirty = false;
    fx->clearCurrentAutomation();
    EXPECT_TRUE(fx->sequencerDirty);
    EXPECT_TRUE(track(1).empty);
    EXPECT_FALSE(track(1).automationActive);
    EXPECT_EQ(track(1).getStep(0)->value, 1.0); // the Volume track's default
    EXPECT_EQ(fx->delay.volume, 0.3);
    EXPECT_FALSE(track(4).empty);

    // The same set-up for parameter 4, whose knob value 0.8 has to return to delay.tune.
    fx->delay.setTune(0.1);
    fx->clearAllAutomation();
    for (int t = 0; t < 5; ++t)
        EXPECT_TRUE(track(t).empty) << t;
    EXPECT_EQ(track(4).getStep(0)->value, 0.5);
    EXPECT_EQ(fx->delay.tune, 0.8);
}

TEST_F(SequencerEditTest, ALoadKeepsAutomationForTheFirstHandChangeOnly)
{
    // The load marks track 3 as active. The first change of parameter 3 uses up the one-time
    // exemption, so the second one switches the automation off.
    ParamSequencerData data;
    data.tracks[3].empty = 0;
    data.tracks[3].automationActive = 1;
    fx->copyStepSequencerFromData(data);
    fx->setParameter(3, 0.2);
    EXPECT_TRUE(track(3).automationActive);
    fx->setParameter(3, 0.3);
    EXPECT_FALSE(track(3).automationActive);
}

// Every kind of edit, queued while the audio thread owns the engine: the main thread's view must
// already show what the engine holds once a block has applied them.
TEST_F(SequencerEditTest, TheViewOfQueuedEditsMatchesTheEngineAfterTheBlock)
{
    using K = SequencerCommand::Kind;
    // Commands within a case build on each other. The second selects track 3, writes step 31 and
    // then sends index 32, which touches only flags; the LoadTrack case changes parameter 2 twice,
    // since the first change after a load keeps automation and the next ends it. Values such as
    // 1.5 and 2.0 lie above the 0..1 used elsewhere: the test asks only that view and engine treat
    // them alike.
    const std::vector<std::vector<SequencerCommand>> cases = {
        {command(K::SetStep, 4, 0.25)},
        {command(K::SetParameter, 11, 0.75), command(K::SetStep, 31, 1.5), command(K::SetStep, 32, 0.2)},
        {command(K::SetParameter, 11, 1.0), command(K::SetStep, 0, 0.1), command(K::SetParameter, 4, 0.9)},
        {command(K::SetParameter, 11, 0.25), command(K::SetStep, 1, 0.3), command(K::SetParameter, 1, 0.6),
         command(K::SetParameter, 46, 0.0)},
        {command(K::SetStep, 2, 0.7), command(K::SetParameter, 1, 0.2), command(K::ClearCurrent)},
        {command(K::SetParameter, 11, 0.5), command(K::SetStep, 2, 0.7), command(K::ClearAll)},
        {loadTrack(2, 0.25, true, false, 0.4), command(K::SetParameter, 2, 0.3), command(K::SetParameter, 2, 0.35)},
        {command(K::SetParameter, 11, 0.5), command(K::SetParameter, 12, 0.4), command(K::SetParameter, 6, 0.2),
         command(K::SetParameter, 47, 0.7), command(K::SetParameter, 7, 0.9)},
        {command(K::SetParameter, 11, 2.0), command(K::SetStep, 0, 0.1), command(K::ClearCurrent)},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE("case " + std::to_string(n));
        // A new engine for each case, as selection, knobs and tracks would otherwise carry over
        // into the next.
        auto engine = std::make_unique<Ondrel3FX>();
        // Without this the commands would apply at once and there would be no queued state to
        // predict.
        engine->setMainThreadOwnsEngine(false);
        for (const SequencerCommand& c : cases[n])
            ASSERT_TRUE(engine->postCommand(c));
        // Must be taken before the commands are applied: at this point the view can only be the
        // main thread's own prediction.
        const SequencerSnapshot queued = engine->sequencerView();
        engine->applyPendingCommands(); // what the audio thread does around a block
        // Publishing after applying brings the engine's own result into the second view, which
        // gives the prediction something independent to be compared with.
        engine->publishSequencerSnapshot();
        expectSameState(queued, engine->sequencerView());
    }
}

TEST_F(SequencerEditTest, EditsPostedWhileTheMainThreadOwnsTheEngineApplyAtOnce)
{
    // A new engine belongs to the main thread, so the command reaches track 0, selected by
    // default, without any call to applyPendingCommands.
    fx->postCommand(command(SequencerCommand::Kind::SetStep, 5, 0.8));
    EXPECT_EQ(track(0).getStep(5)->value, 0.8);

    fx->setMainThreadOwnsEngine(false);
    fx->postCommand(command(SequencerCommand::Kind::SetStep, 6, 0.1));
    // While the edit is queued the two sides differ on purpose: the engine still holds 0.5 and the
    // view already shows 0.1.
    EXPECT_EQ(track(0).getStep(6)->value, 0.5);
    EXPECT_EQ(fx->sequencerView().tracks[0].stepValue[6], 0.1);
    fx->setMainThreadOwnsEngine(true); // deactivation hands over what is still queued
    EXPECT_EQ(track(0).getStep(6)->value, 0.1);
}

TEST_F(SequencerEditTest, AFullQueueRefusesFurtherEdits)
{
    fx->setMainThreadOwnsEngine(false);
    // Equal edits are not merged: each takes a place of its own, so kCapacity of them fill the
    // queue.
    for (uint64_t i = 0; i < SequencerCommandQueue::kCapacity; ++i)
        ASSERT_TRUE(fx->postCommand(command(SequencerCommand::Kind::SetStep, 0, 0.1)));
    EXPECT_FALSE(fx->postCommand(command(SequencerCommand::Kind::SetStep, 1, 0.2)));
    // A refused edit must not show in the view either, or the main thread would display a value
    // that the engine never receives.
    EXPECT_EQ(fx->sequencerView().tracks[0].stepValue[1], 0.5);
    // Applying and publishing make room again, and the edit refused above is now accepted.
    fx->applyPendingCommands();
    fx->publishSequencerSnapshot();
    EXPECT_TRUE(fx->postCommand(command(SequencerCommand::Kind::SetStep, 1, 0.2)));
}

} // namespace
