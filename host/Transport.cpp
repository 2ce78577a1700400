/*
 * Keeps one ProcessContext current from block to block. The setters change its fields, locate
 * jumps to a position and advance moves on from there. The bar position is derived from the
 * musical position and the bar length, so it is refreshed after a change to either. Set tempo and
 * sample rate before locate, which uses them once to work out the sample position.
 */
#include "host/Transport.h"

#include <cmath>

namespace ondrel3::host {

using Steinberg::Vst::ProcessContext;

Transport::Transport()
{
    context_.state = ProcessContext::kTempoValid | ProcessContext::kTimeSigValid |
                     ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid |
                     ProcessContext::kContTimeValid | ProcessContext::kSystemTimeValid;
    context_.sampleRate = 44100.0;
    context_.tempo = 120.0;
    context_.timeSigNumerator = 4;
    context_.timeSigDenominator = 4;
}

void Transport::setTempoValid(bool valid)
{
    if (valid)
        context_.state |= ProcessContext::kTempoValid;
    else
        context_.state &= ~ProcessContext::kTempoValid;
}

void Transport::setPlaying(bool playing)
{
    if (playing)
        context_.state |= ProcessContext::kPlaying;
    else
        context_.state &= ~ProcessContext::kPlaying;
}

bool Transport::playing() const { return (context_.state & ProcessContext::kPlaying) != 0; }

void Transport::setTimeSignature(int32_t numerator, int32_t denominator)
{
    context_.timeSigNumerator = numerator;
    context_.timeSigDenominator = denominator;
    // Quarter notes per bar are numerator * 4 / denominator.
    quartersPerBar_ = denominator > 0 ? numerator * 4.0 / denominator : 4.0;
    // A numerator of 0 or less must not reach updateBarPosition, which divides by this length. 6/8
    // gives 3.0.
    if (quartersPerBar_ <= 0)
        quartersPerBar_ = 4.0;
    updateBarPosition();
}

void Transport::locate(double quarterNotes)
{
    context_.projectTimeMusic = quarterNotes;
    // Without a usable tempo 120 BPM stands in. Quarter note 4 at 120 BPM and 44100 Hz is sample
    // 88200.
    double tempo = context_.tempo > 0 ? context_.tempo : 120.0;
    context_.projectTimeSamples =
        static_cast<Steinberg::int64>(std::llround(quarterNotes * 60.0 / tempo * context_.sampleRate));
    updateBarPosition();
}

// The bar position is the start of the current bar.
void Transport::updateBarPosition()
{
    // In 6/8, quarter note 7.5 lies in the bar that starts at floor(7.5 / 3) * 3 = 6.
    context_.barPositionMusic = std::floor(context_.projectTimeMusic / quartersPerBar_) * quartersPerBar_;
}

void Transport::advance(int32_t frames)
{
    if (frames <= 0 || context_.sampleRate <= 0)
        return;
    // The initial step has 0 frames, so the first block always fills it. 22050 frames at 44100 Hz
    // and 120 BPM store 500,000,000 ns and 1 quarter note.
    if (frames != step_.frames || context_.sampleRate != step_.sampleRate || context_.tempo != step_.tempo) {
        const double seconds = frames / context_.sampleRate;
        step_ = {frames, context_.sampleRate, context_.tempo, static_cast<Steinberg::int64>(seconds * 1e9),
                 seconds * context_.tempo / 60.0};
    }
    context_.continousTimeSamples += frames;
    context_.systemTime += step_.nanoseconds;
    // While stopped, the continuous and system clocks have already moved, but the project position
    // holds still.
    if (!playing())
        return;
    context_.projectTimeSamples += frames;
    if (context_.tempo > 0)
        context_.projectTimeMusic += step_.quarterNotes;
    updateBarPosition();
}

} // namespace ondrel3::host
