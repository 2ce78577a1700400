// Host automation through the bundle, as a DAW plays an automated project back: every point lands at its
// sample, so the render does not depend on the block size.
#include "BundleFixture.h"

#include <cmath>

using namespace ondrel3;
using namespace ondrel3::test;

namespace {
using AutomationAtItsSampleTest = BundleTest;

constexpr double kRate = 48000;
constexpr size_t kFrames = 24000;
constexpr size_t kPointEvery = 16;
constexpr int32_t kLongestBlock = 4096;

// One rise and fall of each control over the render, out of step with each other.
double feedbackAt(size_t frame) { return 0.2 + 0.35 * (1.0 - std::cos(2.0 * M_PI * double(frame) / kFrames)); }
double volumeAt(size_t frame) { return 0.55 + 0.45 * std::sin(3.0 * M_PI * double(frame) / kFrames); }

TEST_F(AutomationAtItsSampleTest, ADenseFeedbackAndVolumeRampRendersTheSameAtEveryBlockSize)
{
    const Channels<float> input = noise<float>(2, kFrames, 3);
    const auto renderInBlocksOf = [&](size_t block) {
        host::HostOptions options;
        options.pointsPerParameter = kLongestBlock / kPointEvery;
        auto plugin = started(kRate, kLongestBlock, Steinberg::Vst::kSample32, options);
        Channels<float> output(2, std::vector<float>(kFrames));
        if (!plugin)
            return output;
        plugin->transport().setPlaying(true);
        for (size_t start = 0; start < kFrames; start += block) {
            const size_t n = std::min(block, kFrames - start);
            for (size_t frame = (start + kPointEvery - 1) / kPointEvery * kPointEvery; frame < start + n;
                 frame += kPointEvery) {
                const auto offset = static_cast<int32_t>(frame - start);
                EXPECT_TRUE(plugin->inputChanges().add(kFeedback, feedbackAt(frame), offset));
                EXPECT_TRUE(plugin->inputChanges().add(kVolume, volumeAt(frame), offset));
            }
            float* in[] = {const_cast<float*>(input[0].data() + start), const_cast<float*>(input[1].data() + start)};
            float* out[] = {output[0].data() + start, output[1].data() + start};
            EXPECT_EQ(plugin->process(in, out, static_cast<int32_t>(n)), Steinberg::kResultOk);
        }
        return output;
    };

    const Channels<float> sampleBySample = renderInBlocksOf(1);
    for (const size_t block : {32, 512, 4096}) {
        SCOPED_TRACE(block);
        EXPECT_LE(maxDifference(renderInBlocksOf(block), sampleBySample), 1e-6);
    }
}

} // namespace
