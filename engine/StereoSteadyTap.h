#pragma once

#include "SteadyTap.h"

#include <cstdint>

// The two sides of a stereo delay read and written as SteadyTap does one, while their readers and writers stand
// at the same slots (as they do unless something has moved one side alone): one pair of ring indices serves both,
// and at the end both buffers' positions are what their own taps would have left.
class StereoSteadyTap
{
public:
    static bool applies(const DelayBuffer& left, const DelayBuffer& right) noexcept
    {
        return SteadyTap::applies(left) && SteadyTap::applies(right) && left.capacity == right.capacity &&
               left.readPos == right.readPos && left.writeIndex == right.writeIndex;
    }

    StereoSteadyTap(DelayBuffer& left, DelayBuffer& right, int samples) noexcept
        : tap(left, samples), right(right), rightData(right.data.data()), samples(samples)
    {}
    StereoSteadyTap(const StereoSteadyTap&) = delete;
    StereoSteadyTap& operator=(const StereoSteadyTap&) = delete;
    ~StereoSteadyTap()
    {
        if (samples > 0)
            tap.storePositions(right);
    }

    std::int32_t distance() const noexcept { return tap.distance(); }

    void read(double& left, double& rightOut) noexcept
    {
        rightOut = rightData[tap.readSlotNow()];
        left = tap.read();
    }

    void write(double left, double rightIn) noexcept
    {
        rightData[tap.writeSlotNow()] = rightIn;
        tap.write(left);
    }

private:
    SteadyTap tap;
    DelayBuffer& right;
    double* rightData;
    int samples;
};
