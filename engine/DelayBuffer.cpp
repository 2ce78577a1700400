#include "DelayBuffer.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kStartDelayTime = 22050;

// Indices are reduced with a bitwise and, so the ring length must be a power of two.
std::int32_t powerOfTwoAtLeast(int requested)
{
    std::int32_t size = 2;
    while (size < requested && size < (1 << 30))
        size <<= 1;
    return size;
}
} // namespace

DelayBuffer::DelayBuffer(int requestedCapacity)
    : capacity(powerOfTwoAtLeast(requestedCapacity)),
      delayTime(std::min(kStartDelayTime, capacity - 1)),
      newDelayTime(delayTime),
      readPos(static_cast<double>(writeIndex + capacity - delayTime)),
      targetIndex(static_cast<std::int32_t>(readPos)),
      mask(capacity - 1)
{
    data.assign(static_cast<std::size_t>(capacity), 0.0);
}

void DelayBuffer::setNewDelayTime(int t) noexcept
{
    t = std::clamp(t, 0, capacity - 1);
    newDelayTime = t;
    if (pitchMode)
        startGlide();
}

void DelayBuffer::jumpToNewDelayTime(std::int32_t r) noexcept
{
    const auto old = static_cast<float>(data[static_cast<std::size_t>(r)]);
    jumpFader.setFadeOutBuffer(old, old);
    jumpFader.start();
    readPos = static_cast<double>((writeIndex + capacity - newDelayTime) & mask);
    targetIndex = static_cast<std::int32_t>(readPos);
    delayTime = newDelayTime;
}

void DelayBuffer::endGlide(std::int32_t r) noexcept
{
    const auto old = static_cast<float>(data[static_cast<std::size_t>(r)]);
    glideFader.setFadeOutBuffer(old, old);
    glideFader.start();
    pitch = 1.0;
    readPos = targetIndex;
    delayTime = newDelayTime;
}

bool DelayBuffer::settled() const noexcept
{
    const bool follows = pitchMode ? pitch == 1.0 && glideFader.isFinished() : !jumpFader.isRunning();
    return follows && newDelayTime == delayTime &&
           readPos == static_cast<double>(static_cast<std::int64_t>(readPos));
}

void DelayBuffer::skip(int n) noexcept
{
    if (n <= 0)
        return;
    // Both index forms are what the per-sample calls leave: the slot after the last one used, the reader
    // unwrapped in normal mode, wrapped in pitch mode.
    const auto r = static_cast<std::int32_t>(readPos);
    if (pitchMode)
    {
        readPos = static_cast<double>((r + n) & mask);
        targetIndex = (((targetIndex & mask) + n - 1) & mask) + 1;
    }
    else
    {
        readPos = static_cast<double>(((r + n - 1) & mask) + 1);
    }
    writeIndex = (((writeIndex & mask) + n - 1) & mask) + 1;
}
