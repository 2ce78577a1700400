/*
 * Checks the binary scope messages that the processor sends from its timer, one per channel on
 * every tick. Audio processing fills a ring per channel, advanceTime(10) triggers one tick, and
 * the tick drains what has gathered since the last. The tests follow the payload sizes through
 * normal play, after processing stops, on overflow and without a run loop. Order matters: frames
 * must be processed before the tick that should report them.
 */
#include "BundleFixture.h"

#include <algorithm>

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using ScopeMessageTest = BundleTest;

constexpr size_t kScopeCapacity = 16383; // one slot of the 16384-byte ring stays free

// Payload sizes of the "AudioData" and "AudioData2" messages of one tick, which must come in that order.
std::pair<size_t, size_t> tick(host::PluginInstance& plugin, std::vector<uint8_t>* leftPayload = nullptr)
{
    // Drops messages recorded earlier, so that only those of this tick are counted.
    plugin.processorMessages().clear();
    plugin.advanceTime(10);
    const auto& all = plugin.processorMessages().all();
    std::vector<const host::RecordedMessage*> scope;
    for (const auto& message : all)
        if (message.has("AudioData") || message.has("AudioData2"))
            scope.push_back(&message);
    EXPECT_EQ(scope.size(), 2u);
    if (scope.size() != 2)
        return {SIZE_MAX, SIZE_MAX};
    EXPECT_EQ(scope[0]->id, "BinaryMessage");
    EXPECT_TRUE(scope[0]->has("AudioData"));
    EXPECT_TRUE(scope[1]->has("AudioData2"));
    const auto* left = scope[0]->binary("AudioData");
    const auto* right = scope[1]->binary("AudioData2");
    if (!left || !right)
        return {SIZE_MAX, SIZE_MAX};
    if (leftPayload)
        *leftPayload = *left;
    return {left->size(), right->size()};
}

// Renders in blocks of 441 frames, so larger amounts are spread over several process calls.
void processFrames(host::PluginInstance& plugin, size_t frames) { render(plugin, noise(2, frames), 441); }

} // namespace

TEST_F(ScopeMessageTest, EveryTickSendsBothChannelsOfWhatWasProcessed)
{
    auto plugin = started();
    ASSERT_TRUE(plugin);
    for (int i = 0; i < 5; ++i) {
        processFrames(*plugin, 441);
        EXPECT_EQ(tick(*plugin), std::make_pair(size_t(441), size_t(441)));
    }
    EXPECT_EQ(tick(*plugin), std::make_pair(size_t(0), size_t(0))) << "sent also when nothing is new";
}

TEST_F(ScopeMessageTest, FlatFromTheSixthTickAfterProcessingStops)
{
    auto plugin = started();
    ASSERT_TRUE(plugin);
    processFrames(*plugin, 4410);
    // The first tick drains all 4410 frames and the next four find nothing. From the sixth on, a
    // full ring of zeros is sent each time until audio is processed again.
    const size_t expected[] = {4410, 0, 0, 0, 0, kScopeCapacity, kScopeCapacity, kScopeCapacity};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("tick " + std::to_string(i + 1));
        std::vector<uint8_t> left;
        auto sizes = tick(*plugin, &left);
        EXPECT_EQ(sizes, std::make_pair(expected[i], expected[i]));
        if (expected[i] == kScopeCapacity) {
            EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](uint8_t b) { return b == 0; }));
        }
    }
    processFrames(*plugin, 441);
    EXPECT_EQ(tick(*plugin).first, 441u) << "a processed block ends the silence";
}

TEST_F(ScopeMessageTest, BlocksWithoutOutputsDoNotCountAsProcessing)
{
    auto plugin = started();
    ASSERT_TRUE(plugin);
    processFrames(*plugin, 441);
    // The first of these five ticks drains the 441 frames and the other four are empty. If a block
    // without outputs counted as processing, the sixth tick would still send nothing instead of
    // the flat line.
    for (int i = 0; i < 5; ++i) {
        ProcessData flush {};
        flush.symbolicSampleSize = kSample32;
        EXPECT_EQ(plugin->processData(flush), kResultOk);
        tick(*plugin);
    }
    EXPECT_EQ(tick(*plugin).first, kScopeCapacity);
}

TEST_F(ScopeMessageTest, PayloadsNeverExceedTheRing)
{
    auto plugin = started();
    ASSERT_TRUE(plugin);
    // Of 20000 frames 16383 fit, so 3617 are lost per channel. The following tick reports just the
    // 100 new ones.
    processFrames(*plugin, 20000);
    EXPECT_EQ(tick(*plugin), std::make_pair(kScopeCapacity, kScopeCapacity));
    processFrames(*plugin, 100);
    EXPECT_EQ(tick(*plugin).first, 100u) << "what did not fit was dropped, not kept";
}

TEST_F(ScopeMessageTest, WithoutAHostRunLoopNothingTicks)
{
    host::HostOptions options;
    options.runLoopInContext = false;
    auto plugin = started(44100, 512, kSample32, options);
    ASSERT_TRUE(plugin);
    processFrames(*plugin, 30000); // the rings fill and drop, harmlessly
    // Long enough for ten ticks of 10 ms, yet no message may appear, since the plug-in was given
    // no run loop to register its timer with.
    plugin->advanceTime(100);
    EXPECT_TRUE(plugin->processorMessages().all().empty());
}
