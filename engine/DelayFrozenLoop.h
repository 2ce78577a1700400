#pragma once
// One sample of the frozen loop, for both ways of rendering a frozen block.
#include "Delay.h"
#include "Truncate.h"

#include <cstddef>

// At its end the loop jumps back by its length, behind a crossfade from the last output.
inline void Delay::readFrozenLoop(double& dL, double& dR, double lastL, double lastR) noexcept
{
    if (loopPos >= loopEnd)
    {
        loopPos -= loopLength;
        loopFader.setFadeOutBuffer(static_cast<float>(lastL), static_cast<float>(lastR));
        loopFader.start();
    }
    const auto k = static_cast<std::size_t>(loopSlot(loopPos));
    dL = loopBuffer[0][k];
    dR = loopBuffer[1][k];
    loopPos += 1.0;
}
