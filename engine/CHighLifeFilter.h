#pragma once

#include <cstdint>

// Four-pole ladder filter, one sample at a time.
//
// A tiny noise (up to 2.1e-5, from a 31-bit generator) is added to the input so that the
// recursion never decays into denormal numbers. Each filter owns its generator: no shared
// state between instances or threads, no lock, and a render is reproducible.
class CHighLifeFilter
{
public:
    enum OutputType { kLowPass = 1, kHighPass = 2, kBandPass = 3, kNotch = 4 };

    CHighLifeFilter() noexcept { clear_filter(); }

    void clear_filter() noexcept
    {
        q = p = f = b0 = b1 = b2 = b3 = b4 = t1 = t2 = spare = 0.0;
    }

    double work(double in, double cutoff, double resonance, int type) noexcept
    {
        // Single-precision constants of the original tuning, widened to double.
        constexpr double kPoleShape = static_cast<double>(0.8f);
        constexpr double kResonanceScale = static_cast<double>(0.89f);
        constexpr double kResonanceCurve = static_cast<double>(5.6f);

        in += static_cast<double>(nextNoise()) * 1e-14;
        q = 1.0 - cutoff;
        p = cutoff + kPoleShape * cutoff * q;
        f = p + p - 1.0;
        q = kResonanceScale * resonance * (1.0 + 0.5 * q * (1.0 - q + kResonanceCurve * q * q));
        in -= q * b4;
        t1 = b1;
        b1 = (in + b0) * p - b1 * f;
        t2 = b2;
        b2 = (b1 + t1) * p - b2 * f;
        t1 = b3;
        b3 = (b2 + t2) * p - b3 * f;
        b4 = (b3 + t1) * p - b4 * f;
        b0 = in;
        switch (type)
        {
            case kLowPass: return b4;
            case kHighPass: return in - b4;
            case kBandPass: return 3.0 * (b3 - b4);
            case kNotch: return 3.0 * (b3 - b4) - in;
            default: return 0.0;
        }
    }

    double q, p, f, b0, b1, b2, b3, b4, t1, t2, spare;

private:
    // 0 .. 2147483647, like the C library generator it replaces.
    std::int32_t nextNoise() noexcept
    {
        noiseState = noiseState * 1103515245u + 12345u;
        return static_cast<std::int32_t>(noiseState >> 1);
    }

    std::uint32_t noiseState = 1;
};
