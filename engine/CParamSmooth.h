#pragma once

#include <cmath>

// One-pole smoother for control values: z[n] = x * b + z[n-1] * a, with
// a = exp(-2 pi / (T * fs)). Starts from 0, so a control glides in after init.
class CParamSmooth
{
public:
    CParamSmooth(double smoothingTimeMs, double samplingRate) noexcept { init(smoothingTimeMs, samplingRate); }

    void init(double smoothingTimeMs, double samplingRate) noexcept
    {
        // The millisecond factor is a single-precision constant; keeping it so keeps the
        // coefficients (and every rendered sample) identical to the original tuning.
        constexpr double kMsToSeconds = static_cast<double>(0.001f);
        constexpr double kTwoPi = 6.283185307179586;
        const double samples = kMsToSeconds * smoothingTimeMs * samplingRate;
        a = samples > 0.0 ? std::exp(-kTwoPi / samples) : 0.0; // no time or rate: follow at once
        b = 1.0 - a;
        z = 0.0;
    }

    double process(double x) noexcept
    {
        z = x * b + z * a;
        return z;
    }

    double a = 0.0; // feedback coefficient
    double b = 1.0; // 1 - a
    double z = 0.0; // state
};
