#pragma once
// Parameter values are normalized. One that is not a number would poison the delay line's filters
// and memory for good, one beyond 0..1 drive them past what they were made for: the first is
// refused, the second kept within range (as hosts' parameters keep it).
#include <optional>

inline std::optional<double> normalizedValue(double x) noexcept
{
    if (x != x)
        return std::nullopt;
    return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x);
}
