#include "StepTrack.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Maps any beat value into [0, length). Host positions before the song start (pre-roll) fold to
// the same place in the previous pattern, so step indices never go negative; a value that is not
// finite restarts the pattern.
double foldInto(double beats, double length) noexcept
{
    if (!std::isfinite(beats))
        return 0.0;
    double folded = std::fmod(beats, length);
    if (folded < 0.0)
        folded += length;
    if (folded >= length) // a tiny negative plus length can round up to length itself
        folded = 0.0;
    return folded;
}

// One subtraction per wrap keeps the running sum bit-exact; only an advance of more than a whole
// period in one sample (absurd speeds or tempi) needs the full fold.
double wrapOnce(double value, double length) noexcept
{
    value -= length;
    if (value >= length)
        value = foldInto(value, length);
    return value;
}

} // namespace

StepTrack::StepTrack() : steps(std::make_unique<Step[]>(kNbStep))
{
    for (int32_t i = 0; i < nbStep; ++i) {
        steps[i].index = i;
        steps[i].start = i * stepLength;
    }
}

Step* StepTrack::getStep(int i) noexcept { return (i >= 0 && i < nbStep) ? &steps[i] : nullptr; }

const Step* StepTrack::getStep(int i) const noexcept { return (i >= 0 && i < nbStep) ? &steps[i] : nullptr; }

void StepTrack::setStepValue(int i, double v) noexcept
{
    if (Step* step = getStep(i))
        step->value = v;
}

void StepTrack::setAllStepValue(double v) noexcept
{
    for (int32_t i = 0; i < nbStep; ++i)
        steps[i].value = v;
}

void StepTrack::setAllDefaultValue(double v, bool alsoValue) noexcept
{
    defaultValue = v;
    for (int32_t i = 0; i < nbStep; ++i) {
        steps[i].defaultValue = v;
        if (alsoValue)
            steps[i].value = v;
    }
}

bool StepTrack::addStepMsg(const Step* step) noexcept
{
    if (step == nullptr || empty)
        return false;
    const int32_t w = fifoWrite;
    if (w < 0 || w >= kFifoSize) // the reader miscounted; never write outside the slots
        return false;
    int32_t next = w + 1;
    if (next >= kFifoSize)
        next = 0;
    // The reader restarts at slot 0 every block, so the slot before it is never used: at most
    // kFifoSize - 1 messages can be pending.
    if (next == fifoRead) {
        fifoOverflow = true;
    } else {
        stepFifo[w] = StepMsg::fromStep(*step);
        fifoWrite = next;
    }
    return !fifoOverflow;
}

void StepTrack::startDueSteps(int sampleIndex) noexcept
{
    // Several steps can fall due on one sample after play() or setSpeed(); each gets a message.
    while (currentStep < nbStep && position >= steps[currentStep].start) {
        Step& step = steps[currentStep];
        step.sampleOffset = sampleIndex;
        addStepMsg(&step);
        stepStarted = true;
        ++currentStep;
    }
}

// Positions advance by a running sum of 1 / samplePerBeat per sample, so step k of a pattern that starts at
// sample 0 starts at the first sample >= k * stepLength * samplePerBeat / speed. tickPhase runs at unit
// speed, so display ticks come every 1/32 bar of host time at any speed. The sums are advanced from one
// event (a step start, a wrap) to the next, with the rounding of the per-sample sum.
void StepTrack::processEvents(int nbSamples) noexcept
{
    advancePositions(nbSamples);
    tickPassed = false;
    tickPhase = advanceWrapping(tickSum, tickPhase, increment, stepLength, nbSamples, &tickPassed);
    tickSum.prepare(tickPhase, increment, stepLength);
}

void StepTrack::processEvents(int nbSamples, const StepTrack& clocked) noexcept
{
    advancePositions(nbSamples);
    tickPhase = clocked.tickPhase;
    tickPassed = clocked.tickPassed;
}

void StepTrack::refreshIncrement() noexcept
{
    incrementFor = samplePerBeat;
    increment = 1.0 / samplePerBeat;
}

void StepTrack::advancePositions(int nbSamples) noexcept
{
    const double length = patternLength();
    const double advance = increment * speed;
    stepStarted = false;
    advancePosition(nbSamples, advance, length);
    referencePosition = advanceWrapping(referenceSum, referencePosition, increment, length, nbSamples, nullptr);
    quiet.rate = samplePerBeat;
    quiet.speed = speed;
    quiet.step = currentStep;
    quiet.samples = std::min(positionSum.prepare(position, advance, std::min(length, nextStepStart())),
                             referenceSum.prepare(referencePosition, increment, length));
}

// At every sample, first the wrap and the steps due at the position reached, then the advance.
void StepTrack::advancePosition(int nbSamples, double advance, double length) noexcept
{
    double pos = position;
    for (int i = 0;;) {
        i += static_cast<int>(positionSum.addUntil(pos, advance, std::min(length, nextStepStart()), nbSamples - i));
        if (i >= nbSamples)
            break;
        if (pos >= length) {
            pos = wrapOnce(pos, length);
            currentStep = 0;
        }
        if (pos >= nextStepStart()) {
            position = pos;
            startDueSteps(i);
        }
        pos += advance;
        ++i;
    }
    position = pos;
}

double StepTrack::advanceWrapping(RunningSum& sum, double phase, double step, double length, int nbSamples,
                                  bool* wrapped) noexcept
{
    for (int i = 0; (i += static_cast<int>(sum.addUntil(phase, step, length, nbSamples - i))) < nbSamples; ++i) {
        phase = wrapOnce(phase, length);
        if (wrapped)
            *wrapped = true;
        phase += step;
    }
    return phase;
}

int32_t StepTrack::stepIndexAt(double beats) const noexcept
{
    const auto index = static_cast<int32_t>(beats / stepLength);
    if (index < 0)
        return 0;
    return index < nbStep ? index : nbStep - 1;
}

// The pattern is locked to the host bar grid: pattern time = host beats * speed, modulo a bar.
// The step containing the new position starts again on the first sample of the next block.
void StepTrack::play(double beatPosition) noexcept
{
    position = foldInto(beatPosition * speed, patternLength());
    referencePosition = position;
    currentStep = stepIndexAt(position);
}

// The new phase comes from the unit-speed reference (at most one bar), not from the host's
// absolute position: going from 1 to 0.5 plays the first half of the pattern over this bar.
void StepTrack::setSpeed(double s) noexcept
{
    // Only 0..x1 is meaningful (the engine uses x1, /2, /4, /8). A negative or non-finite speed
    // (e.g. from a damaged saved state) would stall the track or poison its position for good, and
    // a faster one could start more steps in a block than the delay line takes (one per sample).
    // Keep the current speed instead.
    if (!(s >= 0.0 && s <= kMaxSpeed))
        return;
    const double previous = speed;
    speed = s;
    if (s == previous)
        return;
    position = foldInto(referencePosition * s, patternLength());
    currentStep = stepIndexAt(position);
    fifoWrite = 0;
}

void StepTrack::resetStepFifo() noexcept
{
    stepFifo.fill(StepMsg {});
    fifoWrite = 0;
    fifoRead = 0;
    fifoOverflow = false;
}

void StepTrack::clear() noexcept
{
    automationActive = false;
    empty = true;
    for (int32_t i = 0; i < nbStep; ++i)
        steps[i].clear();
    resetStepFifo();
}
