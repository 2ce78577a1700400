#pragma once
// The host's transport as a plug-in sees it in ProcessContext: tempo, time signature, playing state and the musical
// position, advanced block by block like a host's timeline.

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <cstdint>

namespace ondrel3::host {

class Transport
{
public:
    Transport();

    void setSampleRate(double rate) { context_.sampleRate = rate; }
    void setTempo(double bpm) { context_.tempo = bpm; }
    // A host without a tempo leaves kTempoValid clear.
    void setTempoValid(bool valid);
    void setPlaying(bool playing);
    void setTimeSignature(int32_t numerator, int32_t denominator);
    // Moves the play position (in quarter notes) and the matching sample position.
    void locate(double quarterNotes);

    // Called after every block of `frames` frames.
    void advance(int32_t frames);

    bool playing() const;
    const Steinberg::Vst::ProcessContext& context() const { return context_; }
    Steinberg::Vst::ProcessContext* contextForBlock() { return &context_; }

private:
    void updateBarPosition();

    Steinberg::Vst::ProcessContext context_ {};
    double quartersPerBar_ = 4.0; // worked out when the signature is set, not at every block
    // What a block adds to the clocks, worked out again only when its length, the rate or the tempo changes:
    // hosts run blocks of one length, and the divisions would count in the plug-in's measured cost per block.
    struct BlockStep
    {
        int32_t frames = 0;
        double sampleRate = 0.0, tempo = 0.0;
        Steinberg::int64 nanoseconds = 0;
        double quarterNotes = 0.0;
    };
    BlockStep step_;
};

} // namespace ondrel3::host
