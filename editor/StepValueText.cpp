/*
 * Builds the tooltip for one step: a prefix with the step counted from 1, then the value in the
 * units of its lane. The lane number picks both the wording and the width.
 */
#include "editor/StepValueText.h"

#include "editor/ReadoutText.h"

#include <algorithm>
#include <cstdio>

namespace StepValueText {

namespace {
// The cap matters for dry/wet: at 0.25 the dry part is 1.5, shown as 100, beside a wet part of 50.
std::string percentOf(double fraction) { return std::to_string(std::min(ReadoutText::wholePercent(fraction), 100)); }

std::string valueText(double value, int lane, bool synced, const TimeBase& timeBase)
{
    switch (lane) {
    case 0: return "D:" + percentOf((1.0 - value) * 2.0) + "% W:" + percentOf(2.0 * value) + "%";
    case 1: return ReadoutText::volume(value);
    case 2: return ReadoutText::time(value, synced, timeBase);
    case 3: return std::to_string(ReadoutText::wholePercent(value)) + "%";
    case 4: return static_cast<float>(value) == 0.5f ? "No Filter" : ReadoutText::filter(value);
    default: return "";
    }
}
} // namespace

Tooltip describe(int step, double value, int lane, bool synced, const TimeBase& timeBase)
{
    // Indexed by lane, in the same order as the cases of valueText.
    static constexpr double kWidths[] = {160, 120, 130, 100, 120};
    const double width = lane >= 0 && lane < 5 ? kWidths[lane] : 100;
    return {"step" + std::to_string(step + 1) + " : " + valueText(value, lane, synced, timeBase), width};
}

} // namespace StepValueText
