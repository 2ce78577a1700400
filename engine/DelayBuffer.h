#pragma once

#include "Crossfader2.h"
#include "RingHistory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The delay memory of one channel: a ring written once and read once per sample. Its length is set when the
// host sets up processing (resize), to whatever the sample rate needs, so indices wrap by comparison rather
// than by a power-of-two mask.
//
// When the delay time changes, normal mode jumps the reader to the new distance behind a
// 441-sample crossfade. Pitch mode instead runs the reader faster (pitchUp) or slower
// (pitchDown) than the writer until it reaches the new distance, so the repeats bend in
// pitch, then crossfades onto the exact position and returns to unit speed.
class DelayBuffer
{
public:
    explicit DelayBuffer(int capacity);
    DelayBuffer(const DelayBuffer&) = delete;
    DelayBuffer& operator=(const DelayBuffer&) = delete;

    void setNewDelayTime(int t) noexcept;
    void setPitchUp(double x) noexcept { pitchUp = 1.02 + 0.98 * x; }
    void setPitchDown(double x) noexcept { pitchDown = 0.375 + 0.575 * x; }

    // Main thread: a ring of another length that keeps the newest samples and the reader's distance behind
    // the writer (as far as the new length allows).
    void resize(int newCapacity);

    void write(double x) noexcept
    {
        if (writeIndex >= capacity)
            writeIndex -= capacity;
        data[static_cast<std::size_t>(writeIndex)] = x;
        ++writeIndex;
    }

    // Called once per sample, before write().
    double read() noexcept { return pitchMode ? readPitched() : readNormal(); }

    // Normal mode: what read() does first, wrapping the reader and starting the jump to a new delay time once
    // the last one's crossfade has run.
    void startJumpIfDue() noexcept
    {
        wrapReader();
        if (jumpDue())
            jumpToNewDelayTime(static_cast<std::int32_t>(readPos));
    }

    // True when the reader only follows the writer at the delay time: no change pending, no jump, glide or
    // crossfade under way, a whole-sample read position.
    bool settled() const noexcept;
    // Moves reader and writer on as n read() and write() calls would. The slots the writer passes keep what
    // they hold, or with `clear` become silence. Only for a settled buffer.
    void skip(int n, bool clear) noexcept;

    std::vector<double> data;
    std::int32_t capacity;
    std::int32_t delayTime;
    std::int32_t newDelayTime;
    std::int32_t writeIndex = 0;
    double readPos;
    bool pitchMode = false;
    double pitch = 1.0;
    double pitchUp = 1.5;
    double pitchDown = 0.5;
    std::int32_t targetIndex;
    Crossfader2 glideFader;
    Crossfader2 jumpFader;

private:
    double readNormal() noexcept
    {
        startJumpIfDue();
        double out = data[static_cast<std::size_t>(readPos)];
        if (jumpFader.isRunning())
            jumpFader.process(out, out);
        readPos += 1.0;
        return out;
    }

    double readPitched() noexcept
    {
        // A request made in normal mode and not yet carried out (pitch mode switched on
        // before the jump, as a restored state does) glides like any other.
        if (pitch == 1.0 && delayTime != newDelayTime)
            startGlide();
        if (targetIndex >= capacity)
            targetIndex -= capacity;
        std::int32_t r = static_cast<std::int32_t>(readPos);
        if (r >= capacity)
            r -= capacity;
        if ((pitch < 1.0 && r <= targetIndex) || (pitch > 1.0 && r >= targetIndex && delayTime != newDelayTime))
            endGlide(r);
        double out = data[static_cast<std::size_t>(r)];
        glideFader.process(out, out);
        readPos += pitch;
        // Only the integer part, reduced, is ever used; keeping the position within one ring
        // length stops it from outgrowing the integer conversion in long sessions.
        if (readPos >= capacity)
            readPos -= capacity;
        ++targetIndex;
        return out;
    }

    void startGlide() noexcept
    {
        targetIndex = wrap(std::int64_t {writeIndex} + capacity - newDelayTime);
        pitch = newDelayTime < delayTime ? pitchUp : pitchDown;
    }
    void wrapReader() noexcept
    {
        while (readPos > capacity - 1)
            readPos -= capacity;
    }
    bool jumpDue() const noexcept { return newDelayTime != delayTime && !jumpFader.isRunning(); }
    // The sample the reader leaves, from which the crossfade's tail runs to zero.
    float jumpTail(std::int32_t r) const noexcept { return static_cast<float>(data[static_cast<std::size_t>(r)]); }
    void jumpToNewDelayTime(std::int32_t r) noexcept;
    void landJump() noexcept;
    void endGlide(std::int32_t r) noexcept;

public:
    // i reduced to a slot of the ring, for any i (negative too). The positions of a running ring are at most
    // one length past it: those take no division.
    std::int32_t wrap(std::int64_t i) const noexcept
    {
        if (i >= 0 && i < capacity)
            return static_cast<std::int32_t>(i);
        if (i >= capacity && i < 2 * std::int64_t {capacity})
            return static_cast<std::int32_t>(i - capacity);
        return static_cast<std::int32_t>(RingHistory::slotOf(i, capacity));
    }
};
