#pragma once
// How the Time control becomes a delay in samples. Free: a cubic curve from 7.8 ms up to one bar
// of four beats. Synced: eleven note values, picked by the tenth the control is in.
#include "Truncate.h"

#include <algorithm>
#include <cstdint>

namespace DelayTimeLaw {

struct SyncStep
{
    double beats;
    double divisor;
};

// 1/128, 1/64, 1/32, 1/16, 1/8 triplet, 1/8, 1/4 triplet, 1/4, 1/2 triplet, 1/2, one bar.
inline constexpr SyncStep kSyncSteps[] = {
    {0.03125, 1.0}, {0.0625, 1.0}, {0.125, 1.0}, {0.25, 1.0}, {1.0, 3.0}, {0.5, 1.0},
    {2.0, 3.0},     {1.0, 1.0},    {4.0, 3.0},   {2.0, 1.0},  {4.0, 1.0},
};
inline constexpr int kNumSyncSteps = sizeof(kSyncSteps) / sizeof(kSyncSteps[0]);

// 7.8 ms, rounded: 344 samples at 44.1 kHz.
inline std::int32_t minimumSamples(std::int32_t sampleRate) noexcept { return truncToInt(0.0078 * sampleRate + 0.5); }

// The unrounded free time; the delay line takes its integer part.
inline double freeTime(double x, std::int32_t sampleRate, double samplePerBeat) noexcept
{
    const double m = minimumSamples(sampleRate);
    return m + x * x * x * (4.0 * samplePerBeat - m);
}

// The free delay the line makes: never below the minimum.
inline std::int32_t freeSamples(double x, std::int32_t sampleRate, double samplePerBeat) noexcept
{
    return std::max(truncToInt(freeTime(x, sampleRate, samplePerBeat)), minimumSamples(sampleRate));
}

inline std::int32_t syncIndex(double x) noexcept { return truncToInt(10.0 * x); }

} // namespace DelayTimeLaw
