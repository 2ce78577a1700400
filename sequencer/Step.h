#pragma once

#include <cstdint>

// One step of a track: where it sits in the pattern and the value it sends when it starts.
class Step
{
public:
    static constexpr double kBuiltValue = 0.5;

    // Puts the value back to the track's default (what a cleared lane shows).
    void clear() noexcept;

    int32_t index = 0;                 // position in the track, 0..31
    double start = 0.0;                // beats from the pattern start: index * stepLength
    double value = kBuiltValue;        // current value, normally 0..1 (clamped where applied)
    double defaultValue = kBuiltValue; // value restored by clear()
    int32_t sampleOffset = 0;          // sample index inside the block at which it last started
};
