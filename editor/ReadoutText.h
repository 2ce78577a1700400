#pragma once
// The texts under the knobs, formatted from normalized parameter values the way the engine
// reads them, so a read-out names what the musician hears.
#include "shell/TimeBase.h"

#include <string>

namespace ReadoutText {

// Whole percent of a fraction: truncated, but not one short for values such as 0.29 or 0.4
// whose product with 100 lands a hair below the integer.
int wholePercent(double fraction);

// "-inf dB" at 0, else the gain in dB with three decimals ("-2.499 dB").
std::string volume(double value);
// Dry and wet levels, each full up to the middle: "100% / 50%".
std::string dryWet(double value);
// The note value of a synced time: "1/128 BAR" ... "1 BAR"; empty outside the table.
std::string syncedTime(double value);
// The free time the engine makes at the host's rate and tempo: "256.825 ms".
std::string freeTime(double value, const TimeBase& timeBase);
std::string time(double value, bool synced, const TimeBase& timeBase);
// "25 %".
std::string feedback(double value);
// "0%" in the middle, "LP 50%" below, "HP 50%" above.
std::string filter(double value);

} // namespace ReadoutText
