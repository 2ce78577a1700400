/*
 * Owns one zeroed sample vector per channel and keeps a parallel array of raw pointers into them,
 * so that code wanting an array of channel pointers gets one without building it. The pointers are
 * taken once, in the constructor, and stay right as long as no channel vector is resized.
 */
#pragma once
// Channel buffers of one sample type, with the pointer arrays process wants.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ondrel3::host {

template <typename Sample>
class AudioBlock
{
public:
    AudioBlock(size_t channels, size_t frames) : samples_(channels, std::vector<Sample>(frames, Sample(0)))
    {
        for (auto& channel : samples_)
            pointers_.push_back(channel.data());
    }

    Sample* const* channels() { return pointers_.data(); }
    Sample* channel(size_t index) { return samples_[index].data(); }
    const std::vector<Sample>& samplesOf(size_t index) const { return samples_[index]; }
    size_t channelCount() const { return samples_.size(); }
    // All channels have the same length, so the first one answers; with zero channels the result
    // is 0.
    size_t frames() const { return samples_.empty() ? 0 : samples_[0].size(); }

    void fill(Sample value)
    {
        for (auto& channel : samples_)
            std::fill(channel.begin(), channel.end(), value);
    }

private:
    std::vector<std::vector<Sample>> samples_;
    std::vector<Sample*> pointers_;
};

} // namespace ondrel3::host
