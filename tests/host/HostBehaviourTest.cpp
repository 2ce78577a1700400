// Ways hosts drive plug-ins that no single feature asks for: odd block sizes, empty blocks, in-place buffers,
// every common sample rate.
#include "BundleFixture.h"

#include <cmath>

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Serves both as the largest block in the table and as the maximum announced at start, so no
// render exceeds what the plug-in was told.
constexpr int32_t kMaxBlock = 4096;

struct RateAndBlock
{
    double rate;
    size_t block;
};

class BlockSizeAndRateTest : public BundleTest, public ::testing::WithParamInterface<RateAndBlock>
{};

// GoogleTest allows only letters, digits and underscores in these names, hence the cast that drops
// the decimal point: 44100.0 with 17 gives "44100Hz_block17".
std::string name(const ::testing::TestParamInfo<RateAndBlock>& info)
{
    return std::to_string(static_cast<int>(info.param.rate)) + "Hz_block" + std::to_string(info.param.block);
}

std::vector<RateAndBlock> rateAndBlockTable()
{
    std::vector<RateAndBlock> table;
    for (double rate : {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
        for (size_t block : {size_t(1), size_t(17), size_t(64), size_t(512), size_t(kMaxBlock)})
            table.push_back({rate, block});
    return table;
}

using HostBehaviourTest = BundleTest;

} // namespace

// At every rate and block size the echo lands an eighth note (at 120 BPM) after the impulse, and the audio does not
// depend on how the host cuts it into blocks.
TEST_P(BlockSizeAndRateTest, EchoAndAudioDoNotDependOnTheBlockSize)
{
    const auto [rate, block] = GetParam();
    auto plugin = started(rate, kMaxBlock);
    // A second instance is needed because the delay memory of the first already holds the impulse
    // after its render.
    auto reference = started(rate, kMaxBlock);
    ASSERT_TRUE(plugin && reference);
    // At 44100 Hz this gives 66150 frames with the impulse at 22050, so the echo at 33075 lies
    // well inside the render.
    const auto frames = static_cast<size_t>(rate * 1.5);
    const auto at = static_cast<size_t>(rate * 0.5);
    auto input = impulse<float>(2, frames, at);
    auto output = render(*plugin, input, block);
    auto expected = render(*reference, input, 512);
    EXPECT_LT(maxDifference(output, expected), 1e-6);
    for (const auto& channel : output)
        for (float sample : channel)
            ASSERT_TRUE(std::isfinite(sample));
    // The search starts 5 ms after the impulse, 220 frames at 44100 Hz, so that the dry click is
    // not taken for the echo.
    const double echo = static_cast<double>(peakIndex(output[0], at + static_cast<size_t>(rate * 0.005), frames));
    // An eighth note at 120 BPM lasts 0.25 s. At 22050 Hz that is 5512.5 frames, not a whole
    // number, so two frames of tolerance are allowed.
    EXPECT_NEAR(echo - static_cast<double>(at), rate * 0.25, 2);
}

INSTANTIATE_TEST_SUITE_P(HostsCutBlocksFreely, BlockSizeAndRateTest, ::testing::ValuesIn(rateAndBlockTable()), name);

TEST_F(HostBehaviourTest, ZeroFrameBlockFlushesParametersAndTouchesNoAudio)
{
    auto flushed = started();
    auto inBlock = started();
    ASSERT_TRUE(flushed && inBlock);
    Channels<float> sentinel(2, std::vector<float>(16, 0.5f));
    float* out[2] = {sentinel[0].data(), sentinel[1].data()};
    flushed->inputChanges().add(kDryWet, 1.0);
    EXPECT_EQ(flushed->process(out, out, 0), kResultOk);
    for (const auto& channel : sentinel)
        for (float sample : channel)
            EXPECT_EQ(sample, 0.5f);
    inBlock->inputChanges().add(kDryWet, 1.0);
    auto input = noise(2, 2048);
    // The difference must be exactly zero: a change handed over with an empty block has to act
    // like one that arrives with the first audio.
    EXPECT_EQ(maxDifference(render(*flushed, input, 512), render(*inBlock, input, 512)), 0.0);
}

TEST_F(HostBehaviourTest, InPlaceBuffersGiveTheSameAudio)
{
    // The first argument only carries the sample type. A failed ASSERT leaves just this lambda, so
    // the second precision still runs.
    auto check = [&](auto zero, int32 sampleSize) {
        using Sample = decltype(zero);
        auto inPlace = started(44100, 512, sampleSize);
        auto separate = started(44100, 512, sampleSize);
        ASSERT_TRUE(inPlace && separate);
        for (auto* plugin : {inPlace.get(), separate.get()})
            plugin->inputChanges().add(kFeedback, 0.6);
        // 30000 frames reach past the echoes at 11025 and 22050, so the feedback path is compared
        // too.
        auto input = noise<Sample>(2, 30000);
        EXPECT_EQ(maxDifference(render(*inPlace, input, 256, true), render(*separate, input, 256)), 0.0);
    };
    check(0.0f, kSample32);
    check(0.0, kSample64);
}
