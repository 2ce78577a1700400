// How long the delay line rings on after its input falls silent.
#include "ControlLaws.h"
#include "Delay.h"
#include "Truncate.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSilence = 1e-6; // -120 dB
// The DC blocker's three stages (coefficient 0.001 per sample) take about this long to let go of what
// they hold once the signal through them stops.
constexpr double kDcBlockerSettling = 24000.0;
// Beyond this (twelve hours at 48 kHz) a tail is as good as endless.
constexpr double kLongestTail = 2147483647.0;
} // namespace

// Everything the input left in the delay line passes the feedback path once per delay period, and each pass
// scales it by the feedback at most (the filters never amplify, the clips only lower it). So once feedback^k
// is below -120 dB, k + 1 periods after the input stopped (the first period is the input's own echo) the
// echoes are gone, bar what the DC blocker still releases. The estimate takes the highest feedback, filter
// setting and delay time the controls can reach: knobs, smoothers still gliding, and Active lanes' steps.
std::int64_t Delay::tailSamples() const noexcept
{
    double feedbackReach = reach(feedback, feedbackSmoother.z, 3);
    if (!playing)
        feedbackReach = std::min(feedbackReach, kStoppedFeedbackCap);
    const bool sustains =
        freeze || feedbackReach >= 1.0 || ControlLaws::lowPassFullyOpen(reach(tune, tuneSmoother.z, 4));
    if (sustains)
        return kEndlessTail;

    const double passes =
        feedbackReach > 0.0 ? std::max(1.0, std::ceil(std::log(kSilence) / std::log(feedbackReach))) : 1.0;
    const double tail = (passes + 1.0) * longestDelayTime() + kDcBlockerSettling;
    return tail < kLongestTail ? static_cast<std::int64_t>(tail) : kEndlessTail;
}

// The highest value a control can take: its knob, its smoother on the way there and, while its track is
// Active, every step value (as applied, clamped).
double Delay::reach(double knob, double smoothed, int track) const noexcept
{
    double highest = std::max(knob, smoothed);
    const StepTrack* steps = sequencer.getStepTrack(track);
    if (steps && steps->automationActive) {
        highest = std::max(highest, ControlLaws::clampUnit(stepValue[track]));
        for (int k = 0; k < steps->nbStep; ++k)
            highest = std::max(highest, ControlLaws::clampUnit(steps->getStep(k)->value));
    }
    return highest;
}

double Delay::longestDelayTime() const noexcept
{
    // A pending time change jumps the reader at its next sample; a pitch glide moves it over from the old
    // distance, which therefore still counts while it runs.
    const auto distance = [](const DelayBuffer& buffer) {
        return buffer.pitchMode && buffer.pitch != 1.0 ? std::max(buffer.delayTime, buffer.newDelayTime)
                                                       : buffer.newDelayTime;
    };
    std::int32_t longest = std::max({delayTime, distance(bufferL), distance(bufferR)});
    const StepTrack* timeSteps = sequencer.getStepTrack(2);
    if (timeSteps && timeSteps->automationActive) {
        const auto stepTime = [this](double x) {
            return std::max(truncToInt(timeFor(ControlLaws::clampUnit(x))), minimumDelayTime());
        };
        longest = std::max(longest, stepTime(stepValue[2]));
        for (int k = 0; k < timeSteps->nbStep; ++k)
            longest = std::max(longest, stepTime(timeSteps->getStep(k)->value));
    }
    return std::min(longest, bufferL.capacity - 1);
}
