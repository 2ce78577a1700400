#pragma once
// Shared pieces of the tests that load the built bundle through the host harness.

#include "host/AudioBlock.h"
#include "host/BundleModule.h"
#include "host/PluginInstance.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace ondrel3::test {

using Steinberg::Vst::ParamID;

// Parameter ids as hosts see them.
constexpr ParamID kDryWet = 0;
constexpr ParamID kVolume = 1;
constexpr ParamID kTime = 2;
constexpr ParamID kFeedback = 3;
constexpr ParamID kSync = 6;

template <typename Sample>
using Channels = std::vector<std::vector<Sample>>;

class BundleTest : public ::testing::Test
{
protected:
    void SetUp() override;

    std::unique_ptr<host::PluginInstance> instantiate(const host::HostOptions& options = {});
    // Created, set up, active and processing.
    std::unique_ptr<host::PluginInstance> started(double rate = 44100, int32_t maxBlock = 512,
                                                  int32_t sampleSize = Steinberg::Vst::kSample32,
                                                  const host::HostOptions& options = {});

    std::unique_ptr<host::BundleModule> module;
};

// `channels` x `frames` of silence with one sample of `amplitude` at `at` in every channel.
template <typename Sample = float>
Channels<Sample> impulse(size_t channels, size_t frames, size_t at, Sample amplitude = Sample(1))
{
    Channels<Sample> signal(channels, std::vector<Sample>(frames, Sample(0)));
    for (auto& channel : signal)
        channel[at] = amplitude;
    return signal;
}

// A fixed pseudo-random signal in -0.5..0.5.
template <typename Sample = float>
Channels<Sample> noise(size_t channels, size_t frames, unsigned seed = 1)
{
    Channels<Sample> signal(channels, std::vector<Sample>(frames));
    unsigned state = seed * 2654435761u + 1;
    for (auto& channel : signal)
        for (auto& sample : channel) {
            state = state * 1664525u + 1013904223u;
            sample = static_cast<Sample>(static_cast<double>(state >> 8) / 16777216.0 - 0.5);
        }
    return signal;
}

// Renders `input` through `plugin` in blocks of `block` frames (the last one may be shorter). In place: the
// output is written over a copy of the input, through the same pointers.
template <typename Sample>
Channels<Sample> render(host::PluginInstance& plugin, const Channels<Sample>& input, size_t block, bool inPlace = false)
{
    const size_t frames = input.empty() ? 0 : input[0].size();
    Channels<Sample> output = inPlace ? input : Channels<Sample>(input.size(), std::vector<Sample>(frames));
    std::vector<Sample*> in(input.size()), out(input.size());
    Channels<Sample> inputCopy = input;
    for (size_t start = 0; start < frames; start += block) {
        const size_t n = std::min(block, frames - start);
        for (size_t c = 0; c < input.size(); ++c) {
            out[c] = output[c].data() + start;
            in[c] = inPlace ? out[c] : inputCopy[c].data() + start;
        }
        EXPECT_EQ(plugin.process(in.data(), out.data(), static_cast<int32_t>(n)), Steinberg::kResultOk);
    }
    return output;
}

// The frame of the largest magnitude in [from, to).
template <typename Sample>
size_t peakIndex(const std::vector<Sample>& signal, size_t from, size_t to)
{
    size_t best = from;
    for (size_t i = from; i < std::min(to, signal.size()); ++i)
        if (std::abs(signal[i]) > std::abs(signal[best]))
            best = i;
    return best;
}

template <typename Sample>
double maxDifference(const Channels<Sample>& a, const Channels<Sample>& b)
{
    double worst = 0;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i)
            worst = std::max(worst, std::abs(static_cast<double>(a[c][i]) - static_cast<double>(b[c][i])));
    return worst;
}

// Frames from an impulse to its first echo: an impulse after a settling pre-roll, the echo found as the loudest
// frame past the dry impulse within `longestSeconds`.
size_t measureEchoDelay(host::PluginInstance& plugin, double rate, size_t block = 512, double longestSeconds = 2.1);

} // namespace ondrel3::test
