#pragma once
// The step-value tooltip's text: what a step value means on the lane being edited, in the words of
// the read-outs under the knobs, and how wide the tooltip is for it.
#include "shell/TimeBase.h"

#include <string>

namespace StepValueText {

struct Tooltip
{
    std::string text; // "step3 : -6.021 dB"
    double width;     // logical pixels
};

// step counts from 0; lane 0..4 (Dry/Wet, Volume, Time, Feedback, Filter). Another lane gives the
// prefix alone, 100 wide.
Tooltip describe(int step, double value, int lane, bool synced, const TimeBase& timeBase);

} // namespace StepValueText
