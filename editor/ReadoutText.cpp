/*
 * Turns normalized parameter values into short display strings and keeps no state. Numbers go
 * through one fixed-size formatter, while note values come from a table indexed by DelayTimeLaw.
 * The time read-out chooses between that table and milliseconds.
 */
#include "editor/ReadoutText.h"

#include "engine/DelayTimeLaw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ReadoutText {

namespace {
constexpr const char* kSyncedTexts[] = {"1/128 BAR", "1/64 BAR", "1/32 BAR", "1/16 BAR", "1/8T BAR", "1/8 BAR",
                                        "1/4T BAR",  "1/4 BAR",  "1/2T BAR", "1/2 BAR",  "1 BAR"};

template <typename... Args>
std::string format(const char* pattern, Args... args)
{
    // Longer texts are cut to 31 characters plus the terminator.
    char text[32];
    std::snprintf(text, sizeof(text), pattern, args...);
    return text;
}
} // namespace

int wholePercent(double fraction) { return static_cast<int>(std::floor(fraction * 100.0 + 1e-9)); }

std::string volume(double value)
{
    // Written as a negation so that NaN lands here too, along with 0 and negatives, before the
    // logarithm.
    if (!(value > 0.0))
        return "-inf dB";
    return format("%.3f dB", 20.0 * std::log10(value));
}

std::string dryWet(double value)
{
    // At 0.75, dry is 0.25 x 2 = 50% and wet is capped at 100%.
    const double dry = std::min((1.0 - value) * 2.0, 1.0) * 100.0;
    const double wet = std::min(value * 2.0, 1.0) * 100.0;
    return format("%0.0f%% / %0.0f%%", dry, wet);
}

std::string syncedTime(double value)
{
    const int index = DelayTimeLaw::syncIndex(value);
    return index >= 0 && index < DelayTimeLaw::kNumSyncSteps ? kSyncedTexts[index] : "";
}

std::string freeTime(double value, const TimeBase& timeBase)
{
    const TimeBase base = timeBase.isValid() ? timeBase : TimeBase {};
    const auto rate = static_cast<int>(base.sampleRate);
    // The text shows the time in whole samples: 11326 samples at 44100 Hz read "256.825 ms".
    const int samples = DelayTimeLaw::freeSamples(value, rate, base.samplesPerBeat());
    return format("%.3f ms", samples * 1000.0 / rate);
}

std::string time(double value, bool synced, const TimeBase& timeBase)
{
    return synced ? syncedTime(value) : freeTime(value, timeBase);
}

std::string feedback(double value) { return format("%d %%", wholePercent(value)); }

std::string filter(double value)
{
    const float v = static_cast<float>(value);
    if (v == 0.5f)
        return "0%";
    if (v < 0.5f)
        return format("LP %d%%", wholePercent(1.0 - 2.0 * value));
    return format("HP %d%%", wholePercent(2.0 * value - 1.0));
}

} // namespace ReadoutText
