#pragma once
// The pattern menu's entries and the 32 step values each writes. Generators need nothing; Invert
// and Reverse work on the values the bars show now; Paste writes the clipboard.
#include <array>

namespace PatternOperations {

constexpr int kSteps = 32;
using Pattern = std::array<double, kSteps>;

enum Entry
{
    RampUp,
    RampDown,
    Triangle,
    Sinus,
    DiracTrain,
    Invert,
    Reverse,
    Clear,
    Copy,
    Paste,
    kEntryCount
};

extern const char* const kEntryNames[kEntryCount];

// The values entry writes from the bars shown now, into out; false for the entries that write no
// pattern (Clear, Copy, Paste, anything unknown).
bool compute(int entry, const Pattern& shown, Pattern& out);

} // namespace PatternOperations
