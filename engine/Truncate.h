#pragma once

#include <cstdint>
#include <limits>

// Integer part of x, as a C cast would give it, but defined for every input: NaN gives 0 and
// values beyond the int32 range saturate. Control values come from hosts and files, and a
// plain cast of a NaN or a huge value is undefined behaviour.
inline std::int32_t truncToInt(double x) noexcept
{
    constexpr double kMax = 2147483647.0;
    constexpr double kMin = -2147483648.0;
    if (x != x)
        return 0;
    if (x >= kMax)
        return std::numeric_limits<std::int32_t>::max();
    if (x <= kMin)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}
