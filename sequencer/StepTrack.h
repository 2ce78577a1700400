#pragma once

#include "RunningSum.h"
#include "Step.h"
#include "StepMsg.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>

// One sequencer lane: 32 steps spanning one 4/4 bar at speed 1. Each block it is clocked with the
// block length and queues a StepMsg for every step that starts, stamped with the sample inside the
// block, so the delay line can apply step values sample-accurately.
//
// The queue protocol: messages are written from slot 0 upward and `fifoWrite` counts the pending
// ones. The reader (the delay line, same audio thread) walks the slots from 0 with its own cursor
// and decrements `fifoWrite` for every message it takes, so the queue is empty again at block end.
//
// Fields are public: the engine reads and writes the flags directly, the display code reads the
// position fields. Everything here runs on the audio thread; nothing allocates after construction.
class StepTrack
{
public:
    static constexpr int32_t kNbStep = 32;
    static constexpr int32_t kFifoSize = 255;
    static constexpr double kPatternBeats = 4.0;           // one 4/4 bar
    static constexpr double kBuiltSamplePerBeat = 22050.0; // 120 BPM at 44.1 kHz
    static constexpr double kMaxSpeed = 1.0;

    StepTrack();
    StepTrack(const StepTrack&) = delete;
    StepTrack& operator=(const StepTrack&) = delete;

    // Step i, or nullptr when i is outside 0..nbStep-1.
    Step* getStep(int i) noexcept;
    const Step* getStep(int i) const noexcept;

    // Ignores indices outside 0..nbStep-1. The value is not clamped.
    void setStepValue(int i, double v) noexcept;
    void setAllStepValue(double v) noexcept;
    void setAllDefaultValue(double v, bool alsoValue) noexcept;

    // Queues the step's message. True when queued and no overflow has been recorded since the
    // last reset; a full queue drops the message and sets `fifoOverflow`.
    bool addStepMsg(const Step* step) noexcept;

    // Advances the track by one block of nbSamples samples, queueing every step that starts.
    void process(int nbSamples) noexcept
    {
        if (samplePerBeat != incrementFor)
            refreshIncrement();
        if (positionsQuiet(nbSamples) && tickSum.fits(tickPhase, increment, stepLength, nbSamples)) {
            takePositions(nbSamples);
            tickSum.take(tickPhase, nbSamples);
            tickPassed = false;
        } else {
            processEvents(nbSamples);
        }
    }
    // The same, for a track whose display tick ran in step with `clocked`'s until this block, which has
    // already been clocked for it: the tick is taken over rather than computed again.
    void process(int nbSamples, const StepTrack& clocked) noexcept
    {
        if (samplePerBeat != incrementFor)
            refreshIncrement();
        if (positionsQuiet(nbSamples)) {
            takePositions(nbSamples);
            tickPhase = clocked.tickPhase;
            tickPassed = clocked.tickPassed;
        } else {
            processEvents(nbSamples, clocked);
        }
    }
    // What clocking a track reads and changes. Tracks with equal clocks before a block end it with equal ones.
    struct Clock
    {
        double position, referencePosition, tickPhase, samplePerBeat, speed;
        int32_t currentStep;
    };
    Clock clock() const noexcept { return {position, referencePosition, tickPhase, samplePerBeat, speed, currentStep}; }
    // Bit for bit (a sign of zero apart, which only makes the track compute its own clock): OR-ed differences
    // of the bits, which costs no branch per field.
    bool hasClock(const Clock& c) const noexcept
    {
        const auto differs = [](double a, double b) { return std::bit_cast<uint64_t>(a) ^ std::bit_cast<uint64_t>(b); };
        return (differs(position, c.position) | differs(referencePosition, c.referencePosition) |
                differs(tickPhase, c.tickPhase) | differs(samplePerBeat, c.samplePerBeat) | differs(speed, c.speed) |
                static_cast<uint64_t>(currentStep ^ c.currentStep)) == 0;
    }
    // For an Empty track whose clock equalled `leader`'s before a block in which the leader started no step:
    // clocking it would only repeat the leader's arithmetic, so it takes the leader's result.
    void followClock(const StepTrack& leader) noexcept
    {
        position = leader.position;
        referencePosition = leader.referencePosition;
        tickPhase = leader.tickPhase;
        currentStep = leader.currentStep;
        stepStarted = false;
        tickPassed = leader.tickPassed;
    }

    // Re-synchronises to a host position in quarter notes (locked to the host bar grid).
    void play(double beatPosition) noexcept;

    // Changes the speed factor; a different speed re-phases the track and discards pending
    // messages. Speeds outside 0..kMaxSpeed (or NaN) are ignored; 0 holds the track still.
    void setSpeed(double s) noexcept;

    void resetStepFifo() noexcept;

    // The queue's slots, slot 0 first; `fifoWrite` is the number of pending messages.
    StepMsg* getFifoStep() noexcept { return stepFifo.data(); }
    const StepMsg* getFifoStep() const noexcept { return stepFifo.data(); }

    // Makes the track Empty with its default values and an empty queue; the position stays.
    void clear() noexcept;

    double patternLength() const noexcept { return stepLength * nbStep; }

    const int32_t nbStep = kNbStep; // fixed: the steps array is sized by it
    std::unique_ptr<Step[]> steps;
    std::array<StepMsg, kFifoSize> stepFifo {};
    int32_t fifoWrite = 0;     // next slot to write = pending messages
    int32_t fifoRead = 0;      // the reader keeps its own cursor, so this stays 0
    bool fifoOverflow = false; // a message was dropped; cleared only by resetStepFifo/clear
    int32_t currentStep = 0;   // next step to start; nbStep once the last one has started
    double samplePerBeat = kBuiltSamplePerBeat;
    double stepLength = kPatternBeats / kNbStep; // beats per step: a 32nd note
    double position = 0.0;                       // beats inside the pattern, advancing at `speed`
    double referencePosition = 0.0;              // same, at unit speed; rebuilds `position` on a speed change
    double tickPhase = 0.0;                      // unit speed, wraps every step length: one display tick
    double speed = 1.0;
    bool stepStarted = false; // a step started during the last process()
    bool tickPassed = false;  // tickPhase wrapped during the last process()
    bool automationActive = false;
    bool empty = true;
    bool keepAutomationOnce = false;
    double defaultValue = 0.0; // as last given to setAllDefaultValue

private:
    double foldIntoPattern(double beats) const noexcept;
    int32_t stepIndexAt(double beats) const noexcept;
    void startDueSteps(int sampleIndex) noexcept;
    // Start of step currentStep, or never.
    double nextStepStart() const noexcept
    {
        return currentStep < nbStep ? steps[currentStep].start : std::numeric_limits<double>::infinity();
    }
    void refreshIncrement() noexcept;
    void processEvents(int nbSamples) noexcept;
    void processEvents(int nbSamples, const StepTrack& clocked) noexcept;
    // Most blocks start no step and wrap nothing: both positions advance inside the runs planned after the
    // last full clocking, as long as what those runs were planned for (tempo, speed, next step, positions)
    // still holds.
    bool positionsQuiet(int nbSamples) const noexcept
    {
        return nbSamples <= quiet.samples && samplePerBeat == quiet.rate && speed == quiet.speed &&
               currentStep == quiet.step && positionSum.isAt(position) && referenceSum.isAt(referencePosition);
    }
    void takePositions(int nbSamples) noexcept
    {
        positionSum.take(position, nbSamples);
        referenceSum.take(referencePosition, nbSamples);
        quiet.samples -= nbSamples;
        stepStarted = false;
    }
    void advancePositions(int nbSamples) noexcept;
    void advancePosition(int nbSamples, double advance, double length) noexcept;
    static double advanceWrapping(RunningSum& sum, double phase, double step, double length, int nbSamples,
                                  bool* wrapped) noexcept;

    // Block-wise advance of the three clocks; they hold no state of the track, only a plan for the next run.
    RunningSum positionSum, referenceSum, tickSum;
    double incrementFor = 0.0; // the samplePerBeat `increment` (1 / samplePerBeat) was taken from
    double increment = 0.0;
    // What the position runs were planned for after the last full clocking, and the samples both can still
    // advance without a step start, a wrap or a binade end.
    struct QuietRun
    {
        double rate = 0.0;
        double speed = -1.0;
        int32_t step = -1;
        int64_t samples = 0;
    } quiet;
};
