/*
 * Blends a stored tail into new samples along a precomputed gain curve. The tail arrays are filled
 * first, by a drawn line, a copy or one pair at a time, then start() rewinds position and each
 * process() call moves it one step. Once position reaches length, samples pass through untouched.
 * The setters rebuild the arrays through init(), which ends a running fade and erases its tail.
 */
#include "Crossfader2.h"

#include "FadeLine.h"

#include <algorithm>
#include <bit>
#include <cmath>

Crossfader2::Crossfader2() { init(); }

void Crossfader2::init()
{
    lastLeft = lastRight = 0.0f;
    // The defaults give floor(44100 * 10 / 1000) = 441 samples; a NaN product fails the comparison
    // below and gives length 0.
    const double samples = std::floor(sampleRate * timeMs / 1000.0);
    // A negative or absurd time must not turn into a negative or huge array.
    length = samples > 0.0 ? static_cast<std::int32_t>(std::min(samples, 1.0e7)) : 0;
    // Both indices at the end mean no fade is running and fillBuffer() takes nothing until
    // resetContinuePhase().
    position = fillIndex = length;
    fadeOutLeft.assign(static_cast<std::size_t>(length), 0.0f);
    fadeOutRight.assign(static_cast<std::size_t>(length), 0.0f);
    curve.assign(static_cast<std::size_t>(length), 0.0);
    for (std::int32_t i = 0; i < length; ++i) {
        const double x = static_cast<double>(i) / length;
        // The gain starts at 0, so the first output is pure tail; a quarter of the way in, the
        // square root gives 0.5 and the linear curve 0.25.
        curve[static_cast<std::size_t>(i)] = type == SquareRoot ? std::sqrt(x) : x; // unknown types fade linearly
    }
}

void Crossfader2::setTime(double ms)
{
    timeMs = ms;
    init();
}

void Crossfader2::setSamplerate(int rate)
{
    sampleRate = rate;
    init();
}

void Crossfader2::setType(CrossfadeType newType)
{
    type = newType;
    init();
}

void Crossfader2::setFadeOutBuffer(float left, float right) noexcept
{
    drawFadeLine(fadeOutLeft.data(), length, left, static_cast<double>(left) / length);
    // Comparing bits rather than values keeps 0.0 and -0.0 apart, so the copy is taken only for
    // identical inputs.
    if (std::bit_cast<std::uint32_t>(right) == std::bit_cast<std::uint32_t>(left))
        std::copy(fadeOutLeft.begin(), fadeOutLeft.end(), fadeOutRight.begin());
    else
        drawFadeLine(fadeOutRight.data(), length, right, static_cast<double>(right) / length);
}

void Crossfader2::setFadeOutBuffer(float** tails, unsigned count, bool forward) noexcept
{
    const unsigned copied = std::min(count, static_cast<unsigned>(length));
    for (unsigned i = 0; i < copied; ++i) {
        // Going backward, the pointers must address the newest sample, with copied - 1 older ones
        // before it.
        const std::ptrdiff_t offset = forward ? static_cast<std::ptrdiff_t>(i) : -static_cast<std::ptrdiff_t>(i);
        fadeOutLeft[i] = tails[0][offset];
        fadeOutRight[i] = tails[1][offset];
    }
    continueTailToZero(copied);
}

void Crossfader2::continueTailToZero(unsigned from) noexcept
{
    const auto total = static_cast<unsigned>(length);
    if (from >= total)
        return;
    const float startLeft = from > 0 ? fadeOutLeft[from - 1] : 0.0f;
    const float startRight = from > 0 ? fadeOutRight[from - 1] : 0.0f;
    // With length 4 and from 2, remaining is 3 and the gains are 2/3 and 1/3.
    const double remaining = total - from + 1; // reach 0 just after the last position
    for (unsigned i = from; i < total; ++i) {
        const double gain = 1.0 - (i - from + 1) / remaining;
        fadeOutLeft[i] = static_cast<float>(startLeft * gain);
        fadeOutRight[i] = static_cast<float>(startRight * gain);
    }
}

void Crossfader2::fillBuffer(float left, float right) noexcept
{
    if (fillIndex < length) {
        fadeOutLeft[static_cast<std::size_t>(fillIndex)] = left;
        fadeOutRight[static_cast<std::size_t>(fillIndex)] = right;
        ++fillIndex;
    }
}

void Crossfader2::start(float** tails) noexcept
{
    // Both channels must hold at least length samples.
    std::copy(tails[0], tails[0] + length, fadeOutLeft.begin());
    std::copy(tails[1], tails[1] + length, fadeOutRight.begin());
    position = 0;
}

void Crossfader2::process(float& left, float& right) noexcept
{
    double l = left;
    double r = right;
    process(l, r);
    left = static_cast<float>(l);
    right = static_cast<float>(r);
}

void Crossfader2::process(float& left, float& right, float fadeLeft, float fadeRight) noexcept
{
    if (position >= length)
        return;
    const double g = curve[static_cast<std::size_t>(position)];
    const double inLeft = left;
    const double inRight = right;
    // The caller's fade values stand in for the stored tail, which is neither read nor changed.
    const double outLeft = g * inLeft + (1.0 - g) * fadeLeft;
    const double outRight = g * inRight + (1.0 - g) * fadeRight;
    left = static_cast<float>(outLeft);
    right = static_cast<float>(outRight);
    finishStep(outLeft, outRight);
}

void Crossfader2::getCurrentValue(float& left, float& right) const noexcept
{
    left = lastLeft;
    right = lastRight;
}
