/*
 * Computes the 32 values of a generated, inverted or reversed pattern one step at a time, and
 * keeps no state between calls.
 */
#include "editor/PatternOperations.h"

#include <cmath>

namespace PatternOperations {

const char* const kEntryNames[kEntryCount] = {"Ramp Up", "Ramp Down", "Triangle", "Sinus", "Dirac Train",
                                              "Invert",  "Reverse",   "Clear",    "Copy",  "Paste"};

namespace {
constexpr double kTwoPi = 6.283185307179586;

double valueOf(int entry, int i, const Pattern& shown)
{
    switch (entry) {
    case RampUp: return i / 31.0;
    case RampDown: return 1.0 - i / 31.0;
    case Triangle: return i <= 15 ? i / 15.0 : 1.0 - (i - 16) / 15.0; // two steps at the top: 15 and 16
    // One period over the 32 steps, starting at the bottom: step 0 gives 0 and step 16 gives 1.
    case Sinus: return 0.5 + 0.5 * std::sin(4.71238898038469 + i / 32.0 * kTwoPi);
    case DiracTrain: return i % 2 == 0 ? 1.0 : 0.0;
    case Invert: return 1.0f - static_cast<float>(shown[static_cast<size_t>(i)]);
    case Reverse: return shown[static_cast<size_t>(kSteps - 1 - i)];
    default: return 0.0;
    }
}
} // namespace

bool compute(int entry, const Pattern& shown, Pattern& out)
{
    // Relies on the enum order, with RampUp first and Reverse last of the computed entries. On
    // false, out is untouched. out must not be the same array as shown, or Reverse would read
    // steps already overwritten.
    if (entry < RampUp || entry > Reverse)
        return false;
    for (int i = 0; i < kSteps; ++i)
        out[static_cast<size_t>(i)] = valueOf(entry, i, shown);
    return true;
}

} // namespace PatternOperations
