#pragma once

#include "DelayBuffer.h"

#include <cstddef>
#include <cstdint>

// Reads and writes a delay buffer for a stretch of samples in which its reader only follows the writer at a
// fixed distance (normal mode, no time change pending, no crossfade running, a whole-sample read position):
// plain ring indices instead of read() and write(), stored back at the end exactly as those would have left
// them. Reads and writes go through the same pointer, so a read of a slot written earlier in the stretch
// (a delay shorter than the block) sees the new value.
class SteadyTap
{
public:
    static bool applies(const DelayBuffer& buffer) noexcept
    {
        return !buffer.pitchMode && buffer.newDelayTime == buffer.delayTime && !buffer.jumpFader.isRunning() &&
               buffer.readPos == static_cast<double>(static_cast<std::int64_t>(buffer.readPos));
    }

    explicit SteadyTap(DelayBuffer& buffer) noexcept
        : buffer(buffer), data(buffer.data.data()), mask(buffer.capacity - 1),
          readSlot(static_cast<std::int32_t>(buffer.readPos) & mask), writeSlot(buffer.writeIndex & mask)
    {
    }
    SteadyTap(const SteadyTap&) = delete;
    SteadyTap& operator=(const SteadyTap&) = delete;

    // read() leaves the position one past the slot it read, write() the index one past the slot it wrote,
    // neither wrapped until the next call.
    ~SteadyTap()
    {
        if (readAny)
            buffer.readPos = static_cast<double>(((readSlot - 1) & mask) + 1);
        if (wroteAny)
            buffer.writeIndex = ((writeSlot - 1) & mask) + 1;
    }

    double read() noexcept
    {
        const double out = data[static_cast<std::size_t>(readSlot)];
        readSlot = (readSlot + 1) & mask;
        readAny = true;
        return out;
    }

    void write(double x) noexcept
    {
        data[static_cast<std::size_t>(writeSlot)] = x;
        writeSlot = (writeSlot + 1) & mask;
        wroteAny = true;
    }

private:
    DelayBuffer& buffer;
    double* data;
    std::int32_t mask;
    std::int32_t readSlot;
    std::int32_t writeSlot;
    bool readAny = false;
    bool wroteAny = false;
};
