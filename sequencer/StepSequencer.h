#pragma once

#include "StepTrack.h"

#include <cstdint>
#include <memory>

// The set of sequencer lanes, clocked together by the host transport and tempo. It only keeps time,
// steps, flags and queues; which control a lane drives is the caller's business (by track index).
// Everything except construction and setNbTrack runs on the audio thread and allocates nothing.
class StepSequencer
{
public:
    static constexpr int32_t kBuiltNbTrack = 4;

    StepSequencer();
    StepSequencer(const StepSequencer&) = delete;
    StepSequencer& operator=(const StepSequencer&) = delete;

    // Replaces all tracks by n tracks in their built state; n <= 0 leaves them as they are.
    // Allocates: call it while building, never while processing.
    void setNbTrack(int n);
    int32_t getNbTrack() const noexcept { return nbTrack; }

    // Samples per beat = 60 * sampleRate / tempo on every track. Positions are in beats, so the
    // pattern carries on from the same musical position at the new rate. A tempo or rate that is
    // zero, negative, not finite or absurdly fast (under 16 samples per beat) leaves the clock as
    // it was.
    void updateTempo(double tempo, double sampleRate) noexcept;

    void process(int nbSamples) noexcept;
    void play(double beatPosition) noexcept;
    void setSpeed(double s) noexcept;
    void clear() noexcept;

    // Track i, or nullptr when i is outside 0..nbTrack-1.
    StepTrack* getStepTrack(int i) noexcept { return (i >= 0 && i < nbTrack) ? &tracks[i] : nullptr; }
    const StepTrack* getStepTrack(int i) const noexcept { return (i >= 0 && i < nbTrack) ? &tracks[i] : nullptr; }

    // The queue slots of track i (its pending count is that track's `fifoWrite`), or nullptr
    // when i is outside 0..nbTrack-1.
    StepMsg* getTrackFifoStep(int i) noexcept;

private:
    int32_t nbTrack = 0;
    std::unique_ptr<StepTrack[]> tracks;
};
