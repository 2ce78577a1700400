// Saved state with the sequencer: the layout, the round trip into a fresh instance, and the answer and
// partial effect of every kind of bad chunk.
#include "SequencerBundle.h"

#include <random>

namespace ondrel3::test {
namespace {

using Steinberg::kResultFalse;
using Steinberg::kResultOk;

// Saves a sequencer's state to a byte chunk, checks the bytes, and loads good and damaged chunks
// into other instances. richInstance builds the plugin that the chunks come from. The layout and
// round-trip tests read such a chunk at fixed offsets and load it into a fresh instance. The
// bad-chunk tests cut or patch a source chunk; most of them hand it to check, which puts a shared
// target back to a known state, loads the chunk and compares a new save with the old one and the
// source.
class SequencerStateTest : public BundleTest
{
protected:
    // A started instance with non-default parameters and a pattern (and speed) on every track.
    std::unique_ptr<host::PluginInstance> richInstance(double base)
    {
        auto plugin = started(44100, 512);
        // With a base above 0.8, slot 2 would leave the unit range. Instances built from different
        // bases differ in slots 0 to 4 and in their steps; the remaining values here are the same
        // for both.
        const std::vector<std::pair<ParamID, double>> values = {
            {0, base}, {1, base + 0.1}, {2, base + 0.2}, {3, base + 0.05}, {4, base + 0.15}, {5, 1.0},
            {6, 0.0},  {7, 1.0},        {8, 1.0},        {10, 0.5},        {47, 1.0},        {48, 0.3},
            {49, 0.7}, {50, 0.4},       {51, 1.0},       {52, 0.6},        {53, 0.0}};
        for (const auto& [id, value] : values)
            plugin->inputChanges().add(id, value);
        for (int t = 0; t < 5; ++t) {
            // The fmod keeps the ramp below 1: with base 0.2, step 31 of track 4 sums to 0.2 +
            // 0.93 + 0.4 = 1.53 and is entered as 0.53. The 0.1 per track keeps the patterns
            // apart.
            std::vector<double> pattern(32);
            for (int i = 0; i < 32; ++i)
                pattern[static_cast<size_t>(i)] = std::fmod(base + 0.03 * i + 0.1 * t, 1.0);
            enterPattern(*plugin, t, pattern);
            // The normalized choices 0, 1/3, 2/3 and 1 stand for speeds 0.125, 0.25, 0.5 and 1.0.
            // Track 4 wraps round to 0, which is also where the selector is left.
            plugin->inputChanges().add(kSeqSpeedSelect, t % 4 / 3.0);
        }
        plugin->inputChanges().add(kSeqParamSelect, 0.25);
        float silence[2][8] = {};
        float* channels[2] = {silence[0], silence[1]};
        // Queued parameter changes travel with a process call, so this short silent block delivers
        // the last ones before a caller saves the state.
        plugin->process(channels, channels, 8);
        return plugin;
    }
};

TEST_F(SequencerStateTest, TheChunkFollowsTheLayoutFieldByField)
{
    auto plugin = richInstance(0.2);
    const auto chunk = plugin->componentState().value();
    ASSERT_EQ(chunk.size(), kChunkBytes);
    EXPECT_EQ(field<uint64_t>(chunk, 0), 1u);
    EXPECT_EQ(field<int32_t>(chunk, 8), 55);
    EXPECT_DOUBLE_EQ(slot(chunk, 0), 0.2);
    EXPECT_DOUBLE_EQ(slot(chunk, 4), 0.35);
    EXPECT_EQ(slot(chunk, 5), 1.0);
    EXPECT_EQ(slot(chunk, 11), 0.25);
    EXPECT_EQ(slot(chunk, 13), 0.0);
    EXPECT_EQ(slot(chunk, 46), 0.0);
    EXPECT_EQ(slot(chunk, 54), 0.0);
    // The track count sits behind 8 bytes of version, 4 bytes of slot count and 55 doubles: 12 +
    // 440 = byte 452.
    EXPECT_EQ(field<int32_t>(chunk, 12 + 8 * 55), 5);
    const double speeds[4] = {0.125, 0.25, 0.5, 1.0};
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE("track " + std::to_string(t));
        EXPECT_EQ(field<int16_t>(chunk, trackOffset(t)), 1);
        EXPECT_EQ(field<int16_t>(chunk, trackOffset(t) + 2), 1);
        EXPECT_EQ(trackSpeed(chunk, t), speeds[t % 4]);
        EXPECT_EQ(field<int32_t>(chunk, trackOffset(t) + 12), 32);
        for (int i = 0; i < 32; ++i)
            EXPECT_DOUBLE_EQ(stepValue(chunk, t, i), std::fmod(0.2 + 0.03 * i + 0.1 * t, 1.0));
    }
}

TEST_F(SequencerStateTest, ARoundTripRestoresEverythingButTheSkippedSlotsAndTheControllerMirrorsIt)
{
    // The saving instance is gone after this statement, so the load below has nothing but the
    // bytes to work from.
    const auto chunk = richInstance(0.2)->componentState().value();
    auto fresh = started(44100, 512);
    ASSERT_EQ(fresh->setComponentState(chunk), kResultOk);
    const auto restored = fresh->componentState().value();
    ASSERT_EQ(restored.size(), chunk.size());
    for (int id = 0; id < 55; ++id) {
        if (id == kSeqSpeedSelect) { // each track brings its own speed instead
            EXPECT_EQ(slot(restored, id), 0.0);
        } else {
            EXPECT_EQ(slot(restored, id), slot(chunk, id)) << "id " << id;
        }
    }
    // Starting four bytes before track 0 takes in the track count, so count, flags, speeds and
    // steps must match byte for byte.
    EXPECT_TRUE(std::equal(chunk.begin() + trackOffset(0) - 4, chunk.end(), restored.begin() + trackOffset(0) - 4));
    for (int id = 0; id < 55; ++id) {
        if (id != 45 && id != 54) {
            EXPECT_DOUBLE_EQ(fresh->controller()->getParamNormalized(id), slot(chunk, id)) << "id " << id;
        }
    }
}

// The bad-chunk table. Every case starts from the same target state; `before` is that state's chunk.
struct Expected
{
    Steinberg::tresult answer;
    bool automationOff;     // all tracks' automation switched off
    bool parametersApplied; // the source's parameter slots taken
};

class SequencerBadChunkTest : public SequencerStateTest
{
protected:
    void SetUp() override
    {
        SequencerStateTest::SetUp();
        source = richInstance(0.6)->componentState().value();
        target = instantiate(); // inactive: loads apply at once
        ASSERT_EQ(target->setComponentState(richInstance(0.1)->componentState().value()), kResultOk);
        // Saved again from the target rather than kept from the loaded chunk, because a load does
        // not take the speed selector's slot. That lets check compare for exact equality.
        before = target->componentState().value();
    }

    void check(const std::vector<uint8_t>& chunk, const Expected& expected, const std::string& name)
    {
        SCOPED_TRACE(name);
        // A refused chunk can still switch automation off and change slots, so the state is put
        // back first and no case depends on the one before it.
        ASSERT_EQ(target->setComponentState(before), kResultOk);
        EXPECT_EQ(target->setComponentState(chunk), expected.answer);
        const auto after = target->componentState().value();
        for (int id = 0; id < 55; ++id) {
            const bool taken = expected.parametersApplied && id != kSeqSpeedSelect;
            EXPECT_EQ(slot(after, id), taken ? slot(source, id) : slot(before, id)) << "id " << id;
        }
        for (int t = 0; t < 5; ++t) {
            EXPECT_EQ(trackActive(after, t), !expected.automationOff && trackActive(before, t)) << "track " << t;
            EXPECT_EQ(trackHasPattern(after, t), trackHasPattern(before, t));
            EXPECT_EQ(trackSpeed(after, t), trackSpeed(before, t));
            // Steps must survive a refused chunk untouched, even a truncation that comes after
            // several complete tracks: slots are applied early, patterns are not.
            for (int i = 0; i < 32; ++i)
                ASSERT_EQ(stepValue(after, t, i), stepValue(before, t, i)) << "track " << t << " step " << i;
        }
    }

    std::vector<uint8_t> source;
    std::vector<uint8_t> before;
    std::unique_ptr<host::PluginInstance> target;
};

TEST_F(SequencerBadChunkTest, EveryTruncationIsRefusedWithWhatWasReadSoFarApplied)
{
    for (size_t length = 0; length < source.size(); ++length) {
        const std::vector<uint8_t> chunk(source.begin(), source.begin() + static_cast<long>(length));
        // Up to 7 bytes the version is incomplete and nothing changes. From 8 to 451 bytes
        // automation goes off but the slots stay. From 452 bytes, 12 + 8 * 55, the slots are
        // complete and taken as well.
        check(chunk, {kResultFalse, length >= 8, length >= 12 + 8 * 55}, "length " + std::to_string(length));
        // An ASSERT inside check returns from check alone, so the loop has to stop itself or one
        // fault would be reported again for the lengths that follow.
        if (HasFatalFailure() || HasFailure())
            return;
    }
}

TEST_F(SequencerBadChunkTest, BadCountsAndHeadersGetTheirAnswers)
{
    // The argument's type sets how many bytes are overwritten, hence the explicit casts at the
    // calls: a plain 2 would replace just four of the version's eight bytes.
    auto with = [&](size_t offset, auto value) {
        std::vector<uint8_t> chunk = source;
        std::memcpy(chunk.data() + offset, &value, sizeof(value));
        return chunk;
    };
    check(with(8, int32_t(56)), {kResultFalse, true, false}, "N = 56");
    // The slots lie before the track count, so they have already been taken when the count is
    // refused; a bad slot count, as above, stops the load before them.
    check(with(12 + 8 * 55, int32_t(6)), {kResultFalse, true, true}, "T = 6");
    check(with(trackOffset(0) + 12, int32_t(33)), {kResultFalse, true, true}, "S = 33");
    check(with(0, uint64_t(2)), {kResultFalse, false, false}, "version 2");
    std::vector<uint8_t> wrapper(16 + 160, 0);
    const uint8_t header[] = {'V', 's', 't', 'W', 0, 0, 0, 8, 0, 0, 0, 1};
    std::memcpy(wrapper.data(), header, sizeof(header));
    check(wrapper, {kResultFalse, false, false}, "VstW");
    // The fixed seed gives the same noise on each run. Lengths go from 0 to 2999, and a chunk
    // whose first eight bytes are not version 1 must change nothing.
    std::mt19937 random(7);
    for (int n = 0; n < 20; ++n) {
        std::vector<uint8_t> noise(random() % 3000);
        for (auto& byte : noise)
            byte = static_cast<uint8_t>(random());
        check(noise, {kResultFalse, false, false}, "random " + std::to_string(n));
    }
}

TEST_F(SequencerBadChunkTest, StepValuesOutsideTheUnitRangeLeaveTheirStepAlone)
{
    std::vector<uint8_t> chunk = source;
    const double high = 1.5, low = -0.1, one = 1.0, zero = 0.0;
    // Step 3 would load as 0.6 + 0.09 + 0.2 = 0.89 from the source and holds 0.39 in the target,
    // so a value that is skipped can be told from one that is taken.
    std::memcpy(chunk.data() + trackOffset(2) + 16 + 8 * 3, &high, 8);
    std::memcpy(chunk.data() + trackOffset(2) + 16 + 8 * 4, &low, 8);
    std::memcpy(chunk.data() + trackOffset(2) + 16 + 8 * 5, &one, 8);
    std::memcpy(chunk.data() + trackOffset(2) + 16 + 8 * 6, &zero, 8);
    ASSERT_EQ(target->setComponentState(before), kResultOk);
    ASSERT_EQ(target->setComponentState(chunk), kResultOk);
    const auto after = target->componentState().value();
    EXPECT_EQ(stepValue(after, 2, 3), stepValue(before, 2, 3));
    EXPECT_EQ(stepValue(after, 2, 4), stepValue(before, 2, 4));
    // Both ends of the range are valid values and are stored.
    EXPECT_EQ(stepValue(after, 2, 5), 1.0);
    EXPECT_EQ(stepValue(after, 2, 6), 0.0);
    // Reading goes on after a skipped step: step 7 sums to 1.01 in the source and must arrive as
    // about 0.01, not stay at 0.51.
    EXPECT_EQ(stepValue(after, 2, 7), stepValue(source, 2, 7));
}

} // namespace
} // namespace ondrel3::test
