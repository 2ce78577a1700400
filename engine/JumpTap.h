#pragma once

#include "DelayBuffer.h"
#include "SteadyTap.h"

#include <cstdint>

// Reads and writes a delay buffer for a stretch in which its reader, jumped to a new delay time, crossfades
// from the old one: exactly what read() and write() would give, with the buffer's and the crossfade's state in
// locals. Start the jump first (DelayBuffer::startJumpIfDue) and make the stretch no longer than the
// crossfade's samplesLeft(). A further change of time waits, as in read(), until the crossfade has run.
class JumpTap
{
public:
    static bool applies(const DelayBuffer& buffer) noexcept
    {
        return !buffer.pitchMode && buffer.jumpFader.isRunning() &&
               buffer.readPos == static_cast<double>(static_cast<std::int64_t>(buffer.readPos));
    }

    __attribute__((always_inline)) JumpTap(DelayBuffer& buffer, int samples) noexcept
        : tap(buffer, samples),
          fader(buffer.jumpFader),
          curve(fader.curveFromHere()),
          tail(fader.tailFromHere()),
          samples(samples)
    {}
    JumpTap(const JumpTap&) = delete;
    JumpTap& operator=(const JumpTap&) = delete;
    ~JumpTap()
    {
        if (samples > 0)
            fader.passRun(samples, last);
    }

    __attribute__((always_inline)) double read() noexcept
    {
        const double g = *curve++;
        last = g * tap.read() + (1.0 - g) * *tail++;
        return last;
    }

    void write(double x) noexcept { tap.write(x); }
    std::int32_t distance() const noexcept { return tap.distance(); }

private:
    SteadyTap tap;
    Crossfader2& fader;
    const double* curve;
    const float* tail;
    int samples;
    double last = 0.0;
};
