#include "DelayBuffer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::int32_t kStartDelayTime = 22050;
constexpr std::int32_t kFewestSlots = 2;
} // namespace

DelayBuffer::DelayBuffer(int requestedCapacity)
    : capacity(std::max(requestedCapacity, kFewestSlots)),
      delayTime(std::min(kStartDelayTime, capacity - 1)),
      newDelayTime(delayTime),
      readPos(static_cast<double>(writeIndex + capacity - delayTime)),
      targetIndex(static_cast<std::int32_t>(readPos))
{
    data.assign(static_cast<std::size_t>(capacity), 0.0);
}

void DelayBuffer::resize(int newCapacity)
{
    newCapacity = std::max(newCapacity, kFewestSlots);
    if (newCapacity == capacity)
        return;
    // Distances behind the writer, taken in the old ring: the slot of the next write is distance 0.
    const std::int32_t oldWrite = wrap(writeIndex);
    double readDistance = std::fmod(oldWrite - readPos, static_cast<double>(capacity));
    if (readDistance <= 0.0)
        readDistance += capacity;
    const std::int32_t targetDistance = wrap(std::int64_t {oldWrite} - targetIndex);

    std::vector<double> fresh(static_cast<std::size_t>(newCapacity), 0.0);
    const std::int32_t kept = std::min(capacity, newCapacity) - 1;
    RingHistory::copyNewest(data.data(), capacity, oldWrite, fresh.data(), newCapacity, kept, kept);
    data.swap(fresh);
    capacity = newCapacity;

    writeIndex = kept;
    readPos = static_cast<double>(kept) - std::min(readDistance, static_cast<double>(capacity - 1));
    if (readPos < 0.0)
        readPos += capacity;
    targetIndex = wrap(std::int64_t {kept} - std::min(targetDistance, capacity - 1));
    delayTime = std::min(delayTime, capacity - 1);
    newDelayTime = std::min(newDelayTime, capacity - 1);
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
    const float tail = jumpTail(r);
    jumpFader.setFadeOutBuffer(tail, tail);
    landJump();
}

// The reader at the new distance behind the writer, the crossfade from the old one under way.
void DelayBuffer::landJump() noexcept
{
    jumpFader.start();
    readPos = static_cast<double>(wrap(std::int64_t {writeIndex} + capacity - newDelayTime));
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
    return follows && newDelayTime == delayTime && readPos == static_cast<double>(static_cast<std::int64_t>(readPos));
}

void DelayBuffer::skip(int n, bool clear) noexcept
{
    if (n <= 0)
        return;
    if (clear)
        for (std::int32_t k = 0, slot = wrap(writeIndex); k < std::min(n, capacity); ++k) {
            data[static_cast<std::size_t>(slot)] = 0.0;
            if (++slot == capacity)
                slot = 0;
        }
    // Both index forms are what the per-sample calls leave: the slot after the last one used, the reader
    // unwrapped in normal mode, wrapped in pitch mode.
    const std::int64_t r = static_cast<std::int32_t>(readPos);
    if (pitchMode) {
        readPos = static_cast<double>(wrap(r + n));
        targetIndex = wrap(std::int64_t {wrap(targetIndex)} + n - 1) + 1;
    } else {
        readPos = static_cast<double>(wrap(r + n - 1) + 1);
    }
    writeIndex = wrap(std::int64_t {wrap(writeIndex)} + n - 1) + 1;
}
