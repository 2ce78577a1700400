// The editor's messages reaching the processor, and the "UpdateSequencer" records that answer them.
#include "SequencerBundle.h"

namespace ondrel3::test {
namespace {

using Steinberg::kResultOk;

// Tests combine three ways of moving the plug-in on: block() delivers parameter changes, messages
// are sent between blocks, and tick() lets the processor's timer answer. Which of them has run
// decides what a check may expect.
class SequencerMessageTest : public BundleTest
{
protected:
    void SetUp() override
    {
        BundleTest::SetUp();
        plugin = started(44100, 512);
    }

    void block(std::vector<std::pair<ParamID, double>> changes = {})
    {
        // The changes only wait in the queue until the process call below takes them in. Input and
        // output share the same buffers.
        for (const auto& [id, value] : changes)
            plugin->inputChanges().add(id, value);
        float silence[2][64] = {};
        float* channels[2] = {silence[0], silence[1]};
        plugin->process(channels, channels, 64);
    }

    // One timer tick; the updates it sent.
    std::vector<ParamSequencerData> tick()
    {
        // Earlier messages are dropped first, so the result holds only what this tick sent.
        plugin->processorMessages().clear();
        plugin->advanceTime(10);
        return sequencerUpdates(*plugin);
    }

    std::vector<uint8_t> state() { return plugin->componentState().value_or(std::vector<uint8_t> {}); }

    std::unique_ptr<host::PluginInstance> plugin;
};

TEST_F(SequencerMessageTest, APatternOperationIsAnsweredByOneFullUpdateAfterParameter13)
{
    // 0.25 selects track 1 of 0 to 4, the Volume track that is read below.
    block({{kSeqParamSelect, 0.25}});
    // Takes away any update the selection itself caused, so the empty tick below speaks for the
    // step edits alone.
    tick();
    // Every step gets a different value, so a step stored in the wrong place would show.
    for (int step = 0; step < 32; ++step)
        ASSERT_EQ(sendStep(*plugin, step, step / 31.0), kResultOk);
    EXPECT_TRUE(tick().empty()); // step edits alone do not ask for a redraw
    block({{kStepChanged, 1.0}});
    const auto updates = tick();
    // The 32 edits are answered by a single record that holds them all.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].updateKind, 2);
    const StepTrackData& volume = updates[0].tracks[1];
    for (int step = 0; step < 32; ++step)
        EXPECT_DOUBLE_EQ(volume.stepValue[step], step / 31.0);
    EXPECT_EQ(volume.empty, 0);
    EXPECT_EQ(volume.automationActive, 1);
}

TEST_F(SequencerMessageTest, AnEditIsSavedAtOnceWithOrWithoutABlockAndWhileInactive)
{
    // No lane was named or selected, and the edit is looked for on lane 0.
    ASSERT_EQ(sendStep(*plugin, 1, 0.11), kResultOk); // active, no block since
    EXPECT_EQ(stepValue(state(), 0, 1), 0.11);
    block();
    EXPECT_EQ(stepValue(state(), 0, 1), 0.11);

    ASSERT_EQ(plugin->setActive(false), kResultOk);
    ASSERT_EQ(sendStep(*plugin, 2, 0.22), kResultOk);
    // The order matters: steps 1 and 2 were entered before this clear and fall back to 0.5, while
    // step 3 comes after it and must survive.
    ASSERT_EQ(sendInt(*plugin, {"clearautomation", "clearallautomation"}), kResultOk);
    ASSERT_EQ(sendStep(*plugin, 3, 0.33), kResultOk);
    auto saved = state();
    EXPECT_EQ(stepValue(saved, 0, 1), 0.5); // cleared
    EXPECT_EQ(stepValue(saved, 0, 2), 0.5);
    EXPECT_EQ(stepValue(saved, 0, 3), 0.33);
    ASSERT_EQ(plugin->setActive(true), kResultOk);
    // Going active and processing again must neither repeat the clear nor lose the edit made while
    // inactive.
    block();
    saved = state();
    EXPECT_EQ(stepValue(saved, 0, 3), 0.33);
    EXPECT_TRUE(trackActive(saved, 0));
}

TEST_F(SequencerMessageTest, StepRecordsOfAnotherSizeOrStepIndexChangeNoStepValue)
{
    block({{kSeqParamSelect, 0.75}});
    const auto before = state();
    // One byte too short and one too long. Both are refused, and the whole state must stay as it
    // was.
    EXPECT_NE(sendStep(*plugin, 4, 0.9, 23), kResultOk);
    EXPECT_NE(sendStep(*plugin, 4, 0.9, 25), kResultOk);
    EXPECT_EQ(state(), before);

    // Steps run from 0 to 31, so this is one past the end. The message is accepted and no value
    // changes, yet the track now counts as having a pattern.
    EXPECT_EQ(sendStep(*plugin, 32, 0.9), kResultOk);
    const auto after = state();
    for (int step = 0; step < 32; ++step)
        EXPECT_EQ(stepValue(after, 3, step), 0.5);
    EXPECT_TRUE(trackHasPattern(after, 3)); // the flags change all the same
    EXPECT_TRUE(trackActive(after, 3));
}

TEST_F(SequencerMessageTest, EditsAndClearsLandOnTheLaneTheEditorNamedWhateverParameter11Says)
{
    block({{kSeqParamSelect, 0.25}}); // Volume selected in the engine
    struct Case
    {
        const char* what;
        int32_t lanePlusOne;
        int expectedLane;
    };
    // The record carries the lane plus one, so 5 means lane 4 and 1 means lane 0. The values 0, 99
    // and -3 name no lane and fall back to lane 1, which the block above selected.
    const Case cases[] = {
        {"no lane named (older editors): the selected one", 0, 1},
        {"Filter named", 5, 4},
        {"Dry/Wet named", 1, 0},
        {"a lane that does not exist: the selected one", 99, 1},
        {"a negative one: the selected one", -3, 1},
    };
    for (const auto& c : cases) {
        // Clearing first means that a pattern found afterwards comes from this case's edit.
        ASSERT_EQ(sendInt(*plugin, {"clearallautomation"}), kResultOk);
        ASSERT_EQ(sendStep(*plugin, 7, 0.125, 24, c.lanePlusOne), kResultOk) << c.what;
        const auto saved = state();
        // Checking all five lanes also catches an edit that landed on the right lane and on
        // another as well.
        for (int lane = 0; lane < 5; ++lane)
            EXPECT_EQ(trackHasPattern(saved, lane), lane == c.expectedLane) << c.what << ", lane " << lane;
        EXPECT_EQ(stepValue(saved, c.expectedLane, 7), 0.125) << c.what;
    }
    enterPattern(*plugin, 3, std::vector<double>(32, 0.9));
    // enterPattern() left track 3 selected. Selecting Volume again makes the named lane differ
    // from the selected one, without which the check would prove nothing.
    block({{kSeqParamSelect, 0.25}});
    // The lane here counts from 0, unlike the lane plus one in a step record.
    ASSERT_EQ(sendInt(*plugin, {"clearautomation"}, {{"lane", 3}}), kResultOk);
    EXPECT_FALSE(trackHasPattern(state(), 3));
    enterPattern(*plugin, 3, std::vector<double>(32, 0.9));
    block({{kSeqParamSelect, 0.25}});
    ASSERT_EQ(sendInt(*plugin, {"clearautomation"}, {{"lane", 17}}), kResultOk); // no such lane: the selected one
    EXPECT_TRUE(trackHasPattern(state(), 3));
}

TEST_F(SequencerMessageTest, AKnobSuspendsItsTrackAndRecallReactivatesIt)
{
    enterPattern(*plugin, 1, std::vector<double>(32, 0.2));
    block({{kVolume, 0.7}});
    auto updates = tick();
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back().updateKind, 2);
    // Suspended is not cleared: the track stops driving its control but keeps its pattern, as the
    // check that it is not empty shows.
    EXPECT_EQ(updates.back().tracks[1].automationActive, 0);
    EXPECT_EQ(updates.back().tracks[1].empty, 0);

    // The recall works with a value of 0.0, so it does not depend on the parameter being switched
    // on.
    block({{kRecall, 0.0}});
    updates = tick();
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back().tracks[1].automationActive, 1);
}

TEST_F(SequencerMessageTest, ClearsEmptyTheTracksAndKeepTheKnobValues)
{
    // The knobs are set before the patterns are entered, because a knob change afterwards would
    // suspend its track.
    block({{kVolume, 0.7}, {kFeedback, 0.3}});
    enterPattern(*plugin, 1, std::vector<double>(32, 0.2));
    enterPattern(*plugin, 3, std::vector<double>(32, 0.9));
    block({{kSeqParamSelect, 0.25}});
    // Without a lane this clears the selected track only, and track 3 keeps its pattern.
    ASSERT_EQ(sendInt(*plugin, {"clearautomation"}), kResultOk);
    auto after = state();
    EXPECT_FALSE(trackHasPattern(after, 1));
    EXPECT_EQ(stepValue(after, 1, 0), 1.0); // the Volume track's default
    EXPECT_TRUE(trackHasPattern(after, 3));
    // The knob's stored value is still the 0.7 set by hand, not the 0.2 the pattern held.
    EXPECT_DOUBLE_EQ(slot(after, kVolume), 0.7);

    ASSERT_EQ(sendInt(*plugin, {"clearallautomation"}), kResultOk);
    after = state();
    for (int t = 0; t < 5; ++t)
        EXPECT_FALSE(trackHasPattern(after, t)) << t;
    EXPECT_DOUBLE_EQ(slot(after, kFeedback), 0.3);
}

TEST_F(SequencerMessageTest, AfterAStateLoadTheFirstKnobChangeKeepsAutomationAndTheSecondSuspends)
{
    enterPattern(*plugin, 3, std::vector<double>(32, 0.6));
    const auto chunk = state();
    auto other = started(44100, 512);
    ASSERT_EQ(other->setComponentState(chunk), kResultOk);
    // The move destroys the first instance, and block() and tick() drive the new one from here on.
    // The chunk is a separate copy and stays valid.
    plugin = std::move(other);
    block({{kFeedback, 0.2}});
    auto updates = tick();
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back().tracks[3].automationActive, 1);
    // The value differs from the first one, so this is a real second change and not a repeat.
    block({{kFeedback, 0.25}});
    updates = tick();
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back().tracks[3].automationActive, 0);
}

TEST_F(SequencerMessageTest, APresetMessageCarriesAChunkAndRefusesEmptyOrHugeOnes)
{
    auto source = started(44100, 512);
    // This change is still queued when enterPattern() runs, and its one-sample block delivers it
    // together with the track selection.
    source->inputChanges().add(kTime, 0.3);
    enterPattern(*source, 4, std::vector<double>(32, 0.125));
    const auto chunk = source->componentState().value();

    const auto before = state();
    EXPECT_NE(sendToProcessor(*plugin, "LoadPreset", "LoadPreset", chunk.data(), 0), kResultOk);
    // One byte more than 64 KiB. The buffer starts with a valid chunk, so the refusal has to come
    // from the size and not from the contents.
    std::vector<uint8_t> huge(64 * 1024 + 1, 0);
    std::copy(chunk.begin(), chunk.end(), huge.begin());
    EXPECT_NE(sendToProcessor(*plugin, "LoadPreset", "LoadPreset", huge.data(), uint32_t(huge.size())), kResultOk);
    // Neither refused message may leave a partial load behind.
    EXPECT_EQ(state(), before);

    ASSERT_EQ(sendToProcessor(*plugin, "LoadPreset", "LoadPreset", chunk.data(), uint32_t(chunk.size())), kResultOk);
    const auto after = state();
    EXPECT_DOUBLE_EQ(slot(after, kTime), 0.3);
    EXPECT_TRUE(trackHasPattern(after, 4));
    // The last step of the last track ends the chunk, so finding it shows that the state was read
    // to its end.
    EXPECT_EQ(stepValue(after, 4, 31), 0.125);
}

TEST_F(SequencerMessageTest, TheControllerTakesUpdatesOfAnySizeAndPassesUnknownMessagesOn)
{
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> controller(plugin->controller());
    // The controller must answer OK for an update message whatever its length, even with no data
    // at all.
    for (uint32_t size : {0u, 100u, 5456u, 6000u}) {
        std::vector<uint8_t> payload(size, 0x7f);
        Steinberg::IPtr<host::HostMessage> message = Steinberg::owned(new host::HostMessage());
        message->setMessageID("BinaryMessage");
        message->getAttributes()->setBinary("UpdateSequencer", payload.data(), size);
        EXPECT_EQ(controller->notify(message), kResultOk) << size;
    }
    Steinberg::IPtr<host::HostMessage> unknown = Steinberg::owned(new host::HostMessage());
    unknown->setMessageID("BinaryMessage");
    // The message ID is the same as above and only the attribute differs, so the controller has to
    // decide by the attribute.
    unknown->getAttributes()->setBinary("SetStepValue", "x", 1);
    EXPECT_NE(controller->notify(unknown), kResultOk);
}

} // namespace
} // namespace ondrel3::test
