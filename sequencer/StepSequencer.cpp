#include "StepSequencer.h"

#include <cmath>

namespace {

// Keeps a step (1/8 beat at x1) at least two samples long, so no more than one step starts per
// sample and the delay line, which takes one message per sample, always empties the queue within
// the block. No real tempo comes near it (at 44.1 kHz it is about 165000 BPM).
constexpr double kMinSamplePerBeat = 16.0;

} // namespace

StepSequencer::StepSequencer() { setNbTrack(kBuiltNbTrack); }

void StepSequencer::setNbTrack(int n)
{
    if (n <= 0)
        return;
    // Build first, so a failed allocation leaves the old tracks in place.
    auto built = std::make_unique<StepTrack[]>(static_cast<size_t>(n));
    tracks = std::move(built);
    nbTrack = n;
}

void StepSequencer::updateTempo(double tempo, double sampleRate) noexcept
{
    const double samplePerBeat = 60.0 * sampleRate / tempo;
    if (!std::isfinite(samplePerBeat) || samplePerBeat < kMinSamplePerBeat)
        return;
    for (int32_t i = 0; i < nbTrack; ++i)
        tracks[i].samplePerBeat = samplePerBeat;
}

void StepSequencer::process(int nbSamples) noexcept
{
    if (nbTrack <= 0)
        return;
    // Tracks clocked together keep identical display ticks, and Empty tracks at the same speed identical
    // clocks: the first track's are computed once for all of them.
    StepTrack& first = tracks[0];
    const StepTrack::Clock before = first.clock();
    first.process(nbSamples);
    // The Empty tracks that lead the rest take the first's clock in a loop of their own: with no call between
    // its comparisons, both clocks stay in registers.
    const auto emptyInStep = [&](const StepTrack& track) { return track.empty && track.hasClock(before); };
    int32_t i = 1;
    if (!first.stepStarted)
        for (; i < nbTrack && emptyInStep(tracks[i]); ++i)
            tracks[i].followClock(first);
    for (; i < nbTrack; ++i) {
        StepTrack& track = tracks[i];
        if (!first.stepStarted && emptyInStep(track))
            track.followClock(first);
        else if (track.tickPhase == before.tickPhase && track.samplePerBeat == before.samplePerBeat)
            track.process(nbSamples, first);
        else
            track.process(nbSamples);
    }
}

void StepSequencer::play(double beatPosition) noexcept
{
    for (int32_t i = 0; i < nbTrack; ++i)
        tracks[i].play(beatPosition);
}

void StepSequencer::setSpeed(double s) noexcept
{
    for (int32_t i = 0; i < nbTrack; ++i)
        tracks[i].setSpeed(s);
}

void StepSequencer::clear() noexcept
{
    for (int32_t i = 0; i < nbTrack; ++i)
        tracks[i].clear();
}

StepMsg* StepSequencer::getTrackFifoStep(int i) noexcept
{
    StepTrack* track = getStepTrack(i);
    return track != nullptr ? track->getFifoStep() : nullptr;
}
