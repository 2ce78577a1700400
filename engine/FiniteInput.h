#pragma once
// A host sample that is not a number or is infinite would stay in the delay memory and its filters
// for good: such samples enter the delay line as silence.
#include <cstdint>

// x - x is 0 for every finite x and not a number otherwise; unlike std::isfinite it vectorizes.
inline bool isFiniteSample(double x) noexcept { return x - x == 0.0; }

template <typename Sample>
void copyFinite(const Sample* in, double* out, int32_t frames) noexcept
{
    for (int32_t i = 0; i < frames; ++i) {
        const double x = in[i];
        out[i] = isFiniteSample(x) ? x : 0.0;
    }
}

inline bool allFinite(const double* in, int32_t frames) noexcept
{
    bool finite = true;
    for (int32_t i = 0; i < frames; ++i)
        finite &= isFiniteSample(in[i]);
    return finite;
}
