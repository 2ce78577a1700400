/*
 * Runs audio through started plug-in instances and checks how blocks, parameter changes, sample
 * sizes, tempo and silence flags are handled. Most tests compare instances that receive the same
 * input but get their changes by different routes: equal output shows the routes are equivalent,
 * and a further instance with other settings shows that the change is audible at all. Changes are
 * queued on inputChanges() before the block that should carry them. Two tests build ProcessData by
 * hand, because they need a block without buses or direct access to the output bus.
 */
#include "BundleFixture.h"

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using ProcessingTest = BundleTest;

constexpr size_t kBlock = 512;

// A block with parameter changes but no output buses, the way hosts flush parameters.
tresult flush(host::PluginInstance& plugin, int32_t frames = 0)
{
    // Value initialisation leaves the bus counts at zero and the bus pointers null, which is what
    // makes this a block without inputs and outputs.
    ProcessData data {};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.inputParameterChanges = &plugin.inputChanges();
    tresult result = plugin.processData(data);
    // Emptied here so that the next rendered block does not deliver the same changes again;
    // otherwise the test could pass even if the flush had been ignored.
    plugin.inputChanges().clear();
    return result;
}

} // namespace

TEST_F(ProcessingTest, ChangesInABlockWithoutOutputsReachTheEngine)
{
    auto input = noise(2, kBlock);
    auto flushed = started();
    auto inBlock = started();
    auto unchanged = started();
    ASSERT_TRUE(flushed && inBlock && unchanged);

    flushed->inputChanges().add(kDryWet, 1.0);
    flushed->inputChanges().add(kVolume, 0.2);
    EXPECT_EQ(flush(*flushed), kResultOk);
    inBlock->inputChanges().add(kDryWet, 1.0);
    inBlock->inputChanges().add(kVolume, 0.2);

    // The flushed instance renders with no changes queued, so it can match the second one only if
    // the earlier flush took effect.
    auto a = render(*flushed, input, kBlock);
    auto b = render(*inBlock, input, kBlock);
    auto c = render(*unchanged, input, kBlock);
    EXPECT_EQ(maxDifference(a, b), 0.0);
    // Guards against a hollow pass: the output must differ from that of an instance left at its
    // start values.
    EXPECT_GT(maxDifference(a, c), 1e-3);
}

TEST_F(ProcessingTest, OfTwoChangesInOneBlockEachAppliesFromItsSample)
{
    auto input = noise(2, kBlock);
    auto twoPoints = started();
    auto split = started();
    auto laterOnly = started();
    ASSERT_TRUE(twoPoints && split && laterOnly);
    twoPoints->inputChanges().add(kDryWet, 0.1, 0);
    twoPoints->inputChanges().add(kDryWet, 0.9, 300);
    laterOnly->inputChanges().add(kDryWet, 0.9, 0);
    auto a = render(*twoPoints, input, kBlock);
    // This instance has 0.9 from the first sample, so if only the last point of a block counted,
    // its output would equal that of twoPoints.
    auto c = render(*laterOnly, input, kBlock);
    // The same block in two, the second change at the start of the second.
    split->inputChanges().add(kDryWet, 0.1, 0);
    Channels<float> first {std::vector<float>(input[0].begin(), input[0].begin() + 300),
                           std::vector<float>(input[1].begin(), input[1].begin() + 300)};
    Channels<float> second {std::vector<float>(input[0].begin() + 300, input[0].end()),
                            std::vector<float>(input[1].begin() + 300, input[1].end())};
    auto b = render(*split, first, 300);
    // Offsets count from the start of their own block, so the change at sample 300 of the whole
    // becomes offset 0 of the second part.
    split->inputChanges().add(kDryWet, 0.9, 0);
    // The remaining 212 frames; appended to the first 300 they give 512 again, so both results can
    // be compared sample by sample.
    auto rest = render(*split, second, kBlock - 300);
    for (size_t channel = 0; channel < 2; ++channel)
        b[channel].insert(b[channel].end(), rest[channel].begin(), rest[channel].end());
    EXPECT_EQ(maxDifference(a, b), 0.0);
    EXPECT_GT(maxDifference(a, c), 1e-3);
}

TEST_F(ProcessingTest, SingleAndDoublePrecisionGiveTheSameAudio)
{
    const size_t frames = 44100;
    auto input64 = noise<double>(2, frames);
    auto input64Impulses = impulse<double>(2, frames, 1000, 0.9);
    // Leaves bursts of 2000 frames at the start of every 11025 and silence between them, four
    // bursts in the 44100 frames, so echoes are also heard without direct input.
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < frames; ++i)
            input64[c][i] = i % 11025 < 2000 ? input64[c][i] + input64Impulses[c][i] : 0.0;
    Channels<float> input32(2, std::vector<float>(frames));
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < frames; ++i)
            input32[c][i] = static_cast<float>(input64[c][i]);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < frames; ++i)
            input64[c][i] = input32[c][i]; // both see exactly the same samples

    auto single = started(44100, 512, kSample32);
    auto dual = started(44100, 512, kSample64);
    ASSERT_TRUE(single && dual);
    for (auto* plugin : {single.get(), dual.get()})
        plugin->inputChanges().add(kFeedback, 0.7);
    auto out32 = render(*single, input32, 512);
    auto out64 = render(*dual, input64, 512);
    double worst = 0, loudest = 0;
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < frames; ++i) {
            worst = std::max(worst, std::abs(out32[c][i] - out64[c][i]));
            loudest = std::max(loudest, std::abs(out64[c][i]));
        }
    // Without this check two silent outputs would count as a perfect match.
    EXPECT_GT(loudest, 0.1);
    EXPECT_LT(worst, 1e-6) << "beyond float rounding";
}

TEST_F(ProcessingTest, AnswersBothSampleSizes)
{
    auto plugin = instantiate();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->processor()->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(plugin->processor()->canProcessSampleSize(kSample64), kResultTrue);
    // 7 is neither of the two sample size constants, so it has to be refused.
    EXPECT_EQ(plugin->processor()->canProcessSampleSize(7), kResultFalse);
}

TEST_F(ProcessingTest, BlockLongerThanTheMaximumIsLeftUntouched)
{
    for (int32 size : {kSample32, kSample64}) {
        SCOPED_TRACE(size);
        auto plugin = started(44100, 256, size);
        ASSERT_TRUE(plugin);
        // The type of the sentinel selects the sample type of the buffers. It must match the size
        // the plug-in was started with, hence the choice between 0.25f and 0.25 below.
        auto check = [&](auto sentinel) {
            using Sample = decltype(sentinel);
            // 257 frames is one more than the maximum of 256 given at start.
            auto input = noise<Sample>(2, 257);
            Channels<Sample> output(2, std::vector<Sample>(257, sentinel));
            Sample* in[2] = {input[0].data(), input[1].data()};
            Sample* out[2] = {output[0].data(), output[1].data()};
            // The oversized block still reports success, so the sentinel left in the output is the
            // only sign that it was not processed.
            EXPECT_EQ(plugin->process(in, out, 257), kResultOk);
            for (const auto& channel : output)
                for (Sample sample : channel)
                    ASSERT_EQ(sample, sentinel);
        };
        if (size == kSample32)
            check(0.25f);
        else
            check(0.25);
    }
}

TEST_F(ProcessingTest, DelayFollowsTheHostTempoAndFallsBackTo120)
{
    struct Case
    {
        const char* label;
        bool sendContext;
        bool tempoValid;
        double tempo;
        double expectedDelay; // frames at 44.1 kHz: an eighth note
    };
    // An eighth note lasts 44100 * 60 / tempo / 2 frames: 11025 at 120 BPM, 22050 at 60 and 8820
    // at 150. The last two cases offer 60 BPM but withhold the valid flag or the whole context, so
    // the delay has to be that of 120.
    const Case cases[] = {
        {"120 BPM", true, true, 120, 11025},
        {"60 BPM", true, true, 60, 22050},
        {"150 BPM", true, true, 150, 8820},
        {"tempo not valid", true, false, 60, 11025},
        {"no process context", false, true, 60, 11025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto plugin = started();
        ASSERT_TRUE(plugin);
        plugin->setSendsProcessContext(c.sendContext);
        plugin->transport().setTempo(c.tempo);
        plugin->transport().setTempoValid(c.tempoValid);
        // The tolerance is two frames either way.
        EXPECT_NEAR(static_cast<double>(measureEchoDelay(*plugin, 44100)), c.expectedDelay, 2);
    }
}

TEST_F(ProcessingTest, ClearsTheOutputSilenceFlags)
{
    auto plugin = started();
    ASSERT_TRUE(plugin);
    auto input = noise(2, 64);
    Channels<float> output(2, std::vector<float>(64));
    float* in[2] = {input[0].data(), input[1].data()};
    float* out[2] = {output[0].data(), output[1].data()};
    AudioBusBuffers inBus;
    inBus.numChannels = 2;
    inBus.channelBuffers32 = in;
    AudioBusBuffers outBus;
    outBus.numChannels = 2;
    outBus.channelBuffers32 = out;
    // Both channel bits are set beforehand, so the zero at the end can only come from the
    // plug-in's write.
    outBus.silenceFlags = 0x3; // a host's stale flags from an earlier silent block
    ProcessData data {};
    data.symbolicSampleSize = kSample32;
    data.numSamples = 64;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    ASSERT_EQ(plugin->processData(data), kResultOk);
    EXPECT_EQ(outBus.silenceFlags, 0u);
}
