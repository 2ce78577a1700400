#pragma once

#include "DelayBuffer.h"

#include <cstddef>
#include <cstdint>

// Reads and writes a delay buffer for a stretch of `samples` samples in which its reader only follows the
// writer at a fixed distance (normal mode, no time change pending, no crossfade running, a whole-sample read
// position): one read() and one write() per sample by plain ring indices, and at the end the buffer's
// positions exactly as its own read() and write() would have left them. Reads and writes go through the same
// pointer, so a read of a slot written earlier in the stretch (a delay shorter than the block) sees it.
class SteadyTap
{
public:
    static bool applies(const DelayBuffer& buffer) noexcept
    {
        return !buffer.pitchMode && buffer.newDelayTime == buffer.delayTime && !buffer.jumpFader.isRunning() &&
               buffer.readPos == static_cast<double>(static_cast<std::int64_t>(buffer.readPos));
    }

    __attribute__((always_inline)) SteadyTap(DelayBuffer& buffer, int samples) noexcept
        : buffer(buffer),
          data(buffer.data.data()),
          capacity(buffer.capacity),
          readSlot(buffer.wrap(static_cast<std::int32_t>(buffer.readPos))),
          writeSlot(buffer.wrap(buffer.writeIndex)),
          samples(samples)
    {}
    SteadyTap(const SteadyTap&) = delete;
    SteadyTap& operator=(const SteadyTap&) = delete;

    // read() leaves the position one past the slot it read, write() the index one past the slot it wrote,
    // neither wrapped until the next call: the slots after the last ones, unwrapped at the ring's end.
    ~SteadyTap()
    {
        if (samples > 0)
            storePositions(buffer);
    }
    void storePositions(DelayBuffer& into) const noexcept
    {
        into.readPos = static_cast<double>(readSlot == 0 ? capacity : readSlot);
        into.writeIndex = writeSlot == 0 ? capacity : writeSlot;
    }

    // The slots the next read() and write() take, for a second buffer whose reader and writer stand at the
    // same slots.
    std::size_t readSlotNow() const noexcept { return static_cast<std::size_t>(readSlot); }
    std::size_t writeSlotNow() const noexcept { return static_cast<std::size_t>(writeSlot); }

    // Slots from the reader to the writer: how far ahead of the reads the writes may run.
    std::int32_t distance() const noexcept
    {
        const std::int32_t d = writeSlot - readSlot;
        return d < 0 ? d + capacity : d;
    }

    double read() noexcept
    {
        const double out = data[static_cast<std::size_t>(readSlot)];
        if (++readSlot == capacity)
            readSlot = 0;
        return out;
    }

    void write(double x) noexcept
    {
        data[static_cast<std::size_t>(writeSlot)] = x;
        if (++writeSlot == capacity)
            writeSlot = 0;
    }

private:
    DelayBuffer& buffer;
    double* data;
    std::int32_t capacity;
    std::int32_t readSlot;
    std::int32_t writeSlot;
    int samples;
};
