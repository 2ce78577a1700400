#pragma once
// The frozen loop's reader, for both ways of rendering a frozen block.
#include "Delay.h"
#include "Truncate.h"

#include <algorithm>
#include <cstddef>

// The read position and the loop's memory, held for a stretch of samples and stored back at its end: kept in
// the delay line, the position would go through memory at every sample.
class Delay::LoopReader
{
public:
    explicit LoopReader(Delay& delay) noexcept
        : delay(delay),
          position(delay.loopPos),
          end(delay.loopEnd),
          length(delay.loopLength),
          capacity(delay.loopCapacity),
          left(delay.loopBuffer[0].data()),
          right(delay.loopBuffer[1].data())
    {}
    LoopReader(const LoopReader&) = delete;
    LoopReader& operator=(const LoopReader&) = delete;
    ~LoopReader() { delay.loopPos = position; }

    // At its end the loop jumps back by its length, behind a crossfade from the last output.
    void jumpBackAtEnd(double lastL, double lastR) noexcept
    {
        if (position >= end) {
            position -= length;
            delay.loopFader.setFadeOutBuffer(static_cast<float>(lastL), static_cast<float>(lastR));
            delay.loopFader.start();
        }
    }

    void read(double& dL, double& dR, double lastL, double lastR) noexcept
    {
        jumpBackAtEnd(lastL, lastR);
        readAnywhere(dL, dR);
    }

    // How many of the next reads, up to `most`, fall before the loop's end and inside its memory: those need
    // neither the end test nor the wrap (readSteady). Half a sample short of the end, so the position's
    // rounding as it steps never matters; a read it leaves out goes the general way.
    int steadyReads(int most) const noexcept
    {
        const double limit = std::min(end, capacity) - 0.5;
        if (!(position >= 0.0 && position <= limit))
            return 0;
        return static_cast<int>(std::min(limit - position + 1.0, static_cast<double>(most)));
    }

    void readSteady(double& dL, double& dR) noexcept { readSlot(static_cast<std::int32_t>(position), dL, dR); }
    void readAnywhere(double& dL, double& dR) noexcept { readSlot(slot(), dL, dR); }

private:
    void readSlot(std::int32_t k, double& dL, double& dR) noexcept
    {
        dL = left[static_cast<std::size_t>(k)];
        dR = right[static_cast<std::size_t>(k)];
        position += 1.0;
    }

    // Nearly always within the loop's memory; past its end after a capture near the end of the memory, before
    // its start for the odd position a longer loop reaches back to.
    std::int32_t slot() const noexcept
    {
        if (position >= 0.0 && position < capacity)
            return static_cast<std::int32_t>(position);
        return delay.bufferL.wrap(truncToInt(position));
    }

    Delay& delay;
    double position;
    const double end, length, capacity;
    const double* const left;
    const double* const right;
};

// One sample, for the general block, which copies the loop ahead of the reader between stretches.
__attribute__((always_inline)) inline void Delay::readFrozenLoop(double& dL, double& dR, double lastL,
                                                                 double lastR) noexcept
{
    LoopReader(*this).read(dL, dR, lastL, lastR);
}
