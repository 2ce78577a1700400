#pragma once

#include <cstdint>
#include <vector>

// Removes clicks where audio changes abruptly. The owner fills a short tail that continues
// the old signal, starts the fade, then passes every new sample pair through it: the output
// blends from the tail into the new signal along a rising gain curve.
//
// Arrays are allocated by init() (construction and the setters); processing allocates nothing.
class Crossfader2
{
public:
    enum CrossfadeType : std::int32_t
    {
        Linear = 0,     // gain i / length
        SquareRoot = 1, // gain sqrt(i / length)
    };

    Crossfader2();
    Crossfader2(const Crossfader2&) = delete;
    Crossfader2& operator=(const Crossfader2&) = delete;

    void init();
    void setTime(double ms);
    void setSamplerate(int rate);
    void setType(CrossfadeType newType);

    // Tail: straight lines from the given values down towards 0.
    void setFadeOutBuffer(float left, float right) noexcept;
    // Tail copied from two channels (forward, or backward newest first); a short tail is
    // continued from its last value along a straight line to 0.
    void setFadeOutBuffer(float** tails, unsigned count, bool forward) noexcept;
    void fillBuffer(float left, float right) noexcept;
    void resetContinuePhase() noexcept { fillIndex = 0; }

    void start() noexcept { position = 0; }
    void start(float** tails) noexcept;
    void stop() noexcept { position = length; }
    void reset() noexcept { position = length; }
    bool isRunning() const noexcept { return position < length - 1; }
    // process() changes nothing any more (isRunning() is already false one sample earlier).
    bool isFinished() const noexcept { return position >= length; }

    __attribute__((always_inline)) void process(double& left, double& right) noexcept
    {
        if (position >= length)
            return;
        const double g = curve[position];
        const double inLeft = left;
        const double inRight = right;
        left = g * inLeft + (1.0 - g) * fadeOutLeft[position];
        right = g * inRight + (1.0 - g) * fadeOutRight[position];
        finishStep(left, right);
    }

    void process(float& left, float& right) noexcept;
    void process(float& left, float& right, float fadeLeft, float fadeRight) noexcept;
    void getCurrentValue(float& left, float& right) const noexcept;

    std::int32_t getLength() const noexcept { return length; }

    // For an owner that fades one signal a run of samples at a time from its own locals, exactly as
    // process(x, x) would: the samples process() still fades, the curve and the second tail from the current
    // position, and the step past a run with its last output.
    std::int32_t samplesLeft() const noexcept { return isRunning() ? length - 1 - position : 0; }
    const double* curveFromHere() const noexcept { return curve.data() + position; }
    const float* tailFromHere() const noexcept { return fadeOutRight.data() + position; }
    void passRun(std::int32_t samples, double last) noexcept
    {
        position += samples;
        lastLeft = lastRight = static_cast<float>(last);
    }

private:
    void finishStep(double left, double right) noexcept
    {
        lastLeft = static_cast<float>(left);
        lastRight = static_cast<float>(right);
        ++position;
    }
    void continueTailToZero(unsigned from) noexcept;

    std::vector<float> fadeOutLeft, fadeOutRight;
    std::vector<double> curve;
    double sampleRate = 44100.0;
    double timeMs = 10.0;
    CrossfadeType type = SquareRoot;
    std::int32_t position = 0;
    std::int32_t length = 0;
    std::int32_t fillIndex = 0;
    float lastLeft = 0.0f;
    float lastRight = 0.0f;
};
