// The frozen loop's memory: taken from the delay memory without copying all of it within one sample, and
// both sized for the sample rate.
#include "Delay.h"

#include "RingHistory.h"
#include "Truncate.h"

#include <algorithm>
#include <cmath>

// The loop replays the last loopLength samples written before the capture, ending one sample before the
// newest. Nothing is copied here: keepLoopAhead copies each slot before the loop reads it or the writer
// overwrites it, whichever comes first, so the loop hears the memory as it stood now.
void Delay::captureLoop() noexcept
{
    const std::int32_t w = bufferL.wrap(bufferL.writeIndex);
    captureStart = w;
    captureLeft = loopCapacity;
    loopPos = w - loopLength - 1.0;
    if (loopPos < 0.0)
        loopPos += loopCapacity - 1;
    loopEnd = loopPos + loopLength;
}

// Runs before each stretch while a capture is under way (about one memory's length of audio after it), copying
// a few slots more than twice the stretch's length.
void Delay::keepLoopAhead(int samples) noexcept
{
    const std::int64_t written = loopCapacity - captureLeft;
    // The slots the loop reads in the stretch, stepping as readFrozenLoop will: runs up to each jump back. A
    // run copies one slot more on either side, which covers truncation toward zero below slot 0.
    double pos = loopPos;
    for (int left = samples; left > 0;) {
        if (pos >= loopEnd)
            pos -= loopLength;
        const double room = loopEnd - pos;
        const int run = room >= left ? left : room > 1.0 ? static_cast<int>(std::ceil(room)) : 1;
        copyToLoop(std::int64_t {truncToInt(pos)} - 1, run + 2, written);
        pos += run;
        left -= run;
    }
    // The slots the writer overwrites in the stretch.
    const std::int64_t ahead = std::min<std::int64_t>(samples, captureLeft);
    copyToLoop(std::int64_t {captureStart} + written, ahead, written);
    captureLeft -= static_cast<std::int32_t>(ahead);
}

// Copies the slots first .. first + count - 1 that the writer has not overwritten since the capture (the
// `written` slots from captureStart on); the loop holds the others already.
void Delay::copyToLoop(std::int64_t first, std::int64_t count, std::int64_t written) noexcept
{
    count = std::min<std::int64_t>(count, loopCapacity);
    std::int32_t slot = bufferL.wrap(first);
    std::int32_t sinceCapture = bufferL.wrap(std::int64_t {slot} - captureStart);
    const double* ringL = bufferL.data.data();
    const double* ringR = bufferR.data.data();
    double* loopL = loopBuffer[0].data();
    double* loopR = loopBuffer[1].data();
    for (std::int64_t j = 0; j < count; ++j) {
        if (sinceCapture >= written) {
            loopL[slot] = ringL[slot];
            loopR[slot] = ringR[slot];
        }
        if (++slot == loopCapacity)
            slot = 0;
        if (++sinceCapture == loopCapacity)
            sinceCapture = 0;
    }
}

// Everything the writer has not reached yet, at once (main thread, before the memory changes size).
void Delay::finishCapture() noexcept
{
    const std::int64_t written = loopCapacity - captureLeft;
    copyToLoop(std::int64_t {captureStart} + written, captureLeft, written);
    captureLeft = 0;
}

// A new size keeps the newest samples of each ring and of a playing frozen loop, and the reader's distance.
void Delay::resizeMemory(std::int32_t capacity)
{
    if (capacity == bufferL.capacity)
        return;
    const bool loopPlays = freeze && !copyLoopPending;
    if (loopPlays)
        finishCapture();
    bufferL.resize(capacity);
    bufferR.resize(capacity);

    const std::int32_t kept = std::min(loopCapacity, capacity) - 1;
    // Slot `end` of the old loop lies just past everything the loop reads.
    const std::int64_t end = std::int64_t {truncToInt(loopEnd)} + 1;
    for (auto& loop : loopBuffer) {
        std::vector<double> fresh(static_cast<std::size_t>(capacity), 0.0);
        if (loopPlays)
            RingHistory::copyNewest(loop.data(), loopCapacity, end, fresh.data(), capacity, kept, kept);
        loop.swap(fresh);
    }
    loopCapacity = capacity;
    captureLeft = 0;
    if (loopPlays) {
        const auto shift = static_cast<double>(kept - end);
        loopPos += shift;
        loopEnd += shift;
    }
}

std::size_t Delay::memoryBytes() const noexcept
{
    std::size_t samples = bufferL.data.capacity() + bufferR.data.capacity();
    for (const auto& loop : loopBuffer)
        samples += loop.capacity();
    return samples * sizeof(double);
}
