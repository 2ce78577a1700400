#pragma once

#include "StepTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace seqtest {

// 120 BPM at 44.1 kHz.
constexpr double kSamplePerBeat = 22050.0;
constexpr int64_t kBarSamples = 88200;

struct StartedStep
{
    int64_t sample; // absolute sample of the message: block start + its sampleOffset
    int32_t index;
    double value;
};

// Gives the track a pattern: Active, not Empty, step k holds k / 31.
inline void enterRamp(StepTrack& track)
{
    track.empty = false;
    track.automationActive = true;
    for (int k = 0; k < track.nbStep; ++k)
        track.setStepValue(k, k / 31.0);
}

// Clocks the track block by block and drains its queue the way the delay line does: a cursor from
// slot 0 every block, at most one message per sample, taken once the sample reaches its offset,
// and fifoWrite lowered per message taken. Nothing may be left over at the end of a block.
inline std::vector<StartedStep> runAndDrain(StepTrack& track, int64_t totalSamples, int blockSize)
{
    std::vector<StartedStep> started;
    for (int64_t blockStart = 0; blockStart < totalSamples; blockStart += blockSize) {
        const int n = static_cast<int>(std::min<int64_t>(blockSize, totalSamples - blockStart));
        track.process(n);
        int cursor = 0;
        for (int i = 0; i < n; ++i) {
            if (track.fifoWrite == 0)
                continue;
            const StepMsg& msg = track.getFifoStep()[cursor];
            if (i < msg.sampleOffset)
                continue;
            ++cursor;
            --track.fifoWrite;
            started.push_back({blockStart + msg.sampleOffset, msg.index, msg.value});
        }
        EXPECT_EQ(track.fifoWrite, 0) << "messages left after the block starting at " << blockStart;
    }
    return started;
}

// An event due at `exact` samples (closed form) happens at the first sample at or after it. Where
// `exact` is a whole number the running sum of 1 / samplePerBeat may land either side of it, so
// that sample or the next one.
inline void expectFirstSampleAtOrAfter(int64_t sample, double exact)
{
    EXPECT_GE(sample, static_cast<int64_t>(std::ceil(exact - 1e-6))) << "due at " << exact;
    EXPECT_LE(sample, static_cast<int64_t>(std::floor(exact)) + 1) << "due at " << exact;
}

} // namespace seqtest
