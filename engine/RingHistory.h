#pragma once
// Copying the newest samples of one ring into another of a different length, as the memory is sized anew for
// a new sample rate (main thread).
#include <cstdint>

namespace RingHistory {
// Slot i of a ring of `length` slots, for any i.
inline std::int64_t slotOf(std::int64_t i, std::int64_t length) noexcept
{
    const std::int64_t r = i % length;
    return r < 0 ? r + length : r;
}

// The `count` samples just before slot `fromEnd` of `from` land just before slot `toEnd` of `to`, in order.
inline void copyNewest(const double* from, std::int64_t fromLength, std::int64_t fromEnd, double* to,
                       std::int64_t toLength, std::int64_t toEnd, std::int64_t count) noexcept
{
    for (std::int64_t age = 1; age <= count; ++age)
        to[slotOf(toEnd - age, toLength)] = from[slotOf(fromEnd - age, fromLength)];
}
} // namespace RingHistory
