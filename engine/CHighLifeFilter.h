#pragma once

#include "FilterStages.h"

#include <cstdint>

// Four-pole ladder filter, one sample at a time.
//
// A tiny noise (up to 2.1e-5, from a 31-bit generator) is added to the input so that the
// recursion never decays into denormal numbers. Each filter owns its generator: no shared
// state between instances or threads, no lock, and a render is reproducible.
class CHighLifeFilter
{
public:
    enum OutputType
    {
        kLowPass = 1,
        kHighPass = 2,
        kBandPass = 3,
        kNotch = 4
    };

    // Single-precision constants of the original tuning, widened to double.
    static constexpr double kPoleShape = static_cast<double>(0.8f);

    CHighLifeFilter() noexcept { clear_filter(); }

    void clear_filter() noexcept { q = p = f = b0 = b1 = b2 = b3 = b4 = t1 = t2 = spare = 0.0; }

    double work(double in, double cutoff, double resonance, int type) noexcept
    {
        constexpr double kResonanceScale = static_cast<double>(0.89f);
        constexpr double kResonanceCurve = static_cast<double>(5.6f);

        in += static_cast<double>(nextNoise()) * 1e-14;
        q = 1.0 - cutoff;
        p = cutoff + kPoleShape * cutoff * q;
        f = p + p - 1.0;
        q = kResonanceScale * resonance * (1.0 + 0.5 * q * (1.0 - q + kResonanceCurve * q * q));
        in -= q * b4;
        runStages(in);
        switch (type) {
        case kLowPass: return b4;
        case kHighPass: return in - b4;
        case kBandPass: return 3.0 * (b3 - b4);
        case kNotch: return 3.0 * (b3 - b4) - in;
        default: return 0.0;
        }
    }

    // The delay line's case, resonance 0 and type 1, with the pole coefficients computed once
    // per sample for all its filters (p and f as work() derives them from the cut-off).
    double lowPass(double in, double pole, double poleFeedback) noexcept
    {
        in += static_cast<double>(nextNoise()) * 1e-14;
        p = pole;
        f = poleFeedback;
        q = 0.0;
        runStages(in);
        return b4;
    }

    // For a double or a Quad, each lane rounding as the scalar.
    template <typename Lanes>
    static Lanes pole(const Lanes& cutoff) noexcept
    {
        return cutoff + kPoleShape * cutoff * (1.0 - cutoff);
    }

    // 0 .. 2147483647, like the C library generator it replaces.
    static constexpr std::uint32_t kNoiseMultiplier = 1103515245u, kNoiseIncrement = 12345u;
    static std::int32_t nextNoise(std::uint32_t& state) noexcept
    {
        state = state * kNoiseMultiplier + kNoiseIncrement;
        return static_cast<std::int32_t>(state >> 1);
    }

    double q, p, f, b0, b1, b2, b3, b4, t1, t2, spare;
    std::uint32_t noiseState = 1;

private:
    std::int32_t nextNoise() noexcept { return nextNoise(noiseState); }

    // The four one-pole stages, each fed by the previous stage's new and old values.
    void runStages(double in) noexcept { ladderStages(in, p, f, b0, b1, b2, b3, b4, t1, t2); }
};
