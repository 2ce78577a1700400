#pragma once
// One sample of the frozen loop, for both ways of rendering a frozen block.
#include "Delay.h"
#include "Truncate.h"

#include <cstddef>

// The loop's slot for a position: nearly always within the loop's memory, past its end after a capture near
// the end of the memory, before its start for the odd position a longer loop reaches back to.
inline std::int32_t Delay::loopSlot(double position) const noexcept
{
    if (position >= 0.0 && position < loopCapacity)
        return static_cast<std::int32_t>(position);
    return bufferL.wrap(truncToInt(position));
}

// At its end the loop jumps back by its length, behind a crossfade from the last output.
inline void Delay::readFrozenLoop(double& dL, double& dR, double lastL, double lastR) noexcept
{
    if (loopPos >= loopEnd) {
        loopPos -= loopLength;
        loopFader.setFadeOutBuffer(static_cast<float>(lastL), static_cast<float>(lastR));
        loopFader.start();
    }
    const auto k = static_cast<std::size_t>(loopSlot(loopPos));
    dL = loopBuffer[0][k];
    dR = loopBuffer[1][k];
    loopPos += 1.0;
}
