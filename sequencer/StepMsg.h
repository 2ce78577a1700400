#pragma once

#include <cstdint>

class Step;

// One entry of a track's step queue: the value a step carried when it started, and the sample
// inside the block at which the delay line must apply it.
class StepMsg
{
public:
    // The message a step sends at the moment it starts.
    static StepMsg fromStep(const Step& step) noexcept;

    double value = 0.0;
    int32_t index = 0;
    int64_t reserved = 0; // always 0
    int64_t sampleOffset = 0;
};
