#pragma once
// The host-neutral effect engine: keeps its own copy of every parameter, maps normalized values onto
// the delay line, hands it the host tempo and transport, renders blocks in double precision (converting
// single-precision blocks) and captures the output for the oscilloscope.
//
// Threads: process*, and setParameter for the changes of a block, run on the audio thread; the display
// timer drains the scope queues and clears the two flags on the main thread.
#include "AutomationPoints.h"
#include "Delay.h"
#include "ScopeQueue.h"
#include "TimeInfo.h"
#include "ParamSequencerData.h"
#include "SequencerCommand.h"
#include "SequencerSnapshot.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

// Start values a user stored as defaults. Whoever reads the preferences fills only the keys that are
// present (and only when stored defaults are active); absent keys keep the built-in start values.
struct EngineStartPreferences
{
    std::optional<double> alwaysRunSeq;   // id 47
    std::optional<double> delayPitchUp;   // id 48
    std::optional<double> delayPitchDown; // id 49
    std::optional<double> scopeSpeed;     // id 50
    std::optional<double> followSeqPar;   // id 51
    std::optional<double> knobSpeed;      // id 52
    std::optional<double> timeFreeze;     // id 53
};

class Ondrel3FX
{
public:
    static constexpr int32_t kLastParameterId = 53;
    static constexpr int32_t kMaxChannels = 2;

    explicit Ondrel3FX(const EngineStartPreferences& preferences = {});
    Ondrel3FX(const Ondrel3FX&) = delete;
    Ondrel3FX& operator=(const Ondrel3FX&) = delete;

    // Activation (main thread): allocates the single-precision scratch buffers.
    void resume(double rate, int32_t maxBlockSize);
    void suspend() {}
    void setSampleRate(double rate);
    void setBlockSize(int32_t size);

    void setParameter(int32_t id, double value) noexcept;
    // Audio thread, before the block: one host automation point. The knob controls take it at its sample
    // (see AutomationPoints); anything else, and a point at the block start, applies at once.
    void automate(int32_t id, int32_t sampleOffset, double value) noexcept;
    static bool takesPointsMidBlock(int32_t id) noexcept { return AutomationPoints::takesMidBlock(id); }
    double getParameter(int32_t id) const noexcept;

    // A block of silent input after the echoes have died away is not rendered: the outputs become zeros and
    // the delay line's clocks move on as rendering would have moved them.
    void process(float** inputs, float** outputs, int32_t frames) noexcept;
    void processDouble(double** inputs, double** outputs, int32_t frames) noexcept;
    void processOndrel3FX(double** inputs, double** outputs, int32_t frames) noexcept;
    // Audio thread: the last block was skipped as silence; its outputs are all zeros.
    bool outputSilent() const noexcept { return skipping; }
    // Samples the echoes ring on once the input falls silent, or Delay::kEndlessTail. Main thread: exact
    // while it owns the engine, otherwise as the audio thread last worked it out (within about 10 ms).
    int64_t tailSamples() noexcept;
    // Bytes of audio memory: the delay memory, the scratch buffers and the automation points.
    size_t audioMemoryBytes() const noexcept;

    // Sequencer hooks that run inside block processing.
    void handleRecall(double value) noexcept;
    void hostSequencerPlay() noexcept;
    void hostSequencerStop() noexcept;

    // Sequencer edits, run by whichever thread owns the engine (see below).
    void setStepSequencerValue(int step, double value) noexcept;
    void clearCurrentAutomation() noexcept;
    // The same on a given lane; a lane outside 0..4 means the selected one.
    void setStepSequencerValue(int lane, int step, double value) noexcept;
    void clearAutomation(int lane) noexcept;
    void clearAllAutomation() noexcept;
    // Copies tracks 0..4 (speed, flags, step that started last, step values) into the record;
    // the update kind and the other records are left as they are.
    void copyStepSequencerData(ParamSequencerData& data) const noexcept;
    // Applies tracks 0..4 of the record (speed, flags, step values); the first hand change of each
    // target parameter afterwards keeps the loaded automation flag.
    void copyStepSequencerFromData(const ParamSequencerData& data) noexcept;
    void loadStepTrack(int track, const StepTrackData& data) noexcept;

    // Hand-off between the main thread and the audio thread. The main thread never touches the
    // sequencer or the delay while blocks may run: it posts edits and reads the published copy.
    // The owner of the engine (the audio thread inside a block, or the main thread while the
    // processor is inactive, when no block can run) applies the posted edits at the start of a block
    // and publishes a fresh copy at its end. While the main thread owns the engine, posting applies
    // and publishes at once, so nothing waits for a block that may never come.
    //
    // Main thread: false when the queue is full (nothing posted).
    bool postCommand(const SequencerCommand& command) noexcept;
    uint64_t commandSpace() const noexcept { return commands.freeSlots(); }
    // Main thread: true while no block can run (before activation, after deactivation). Handing the
    // engine back to the main thread applies what is still queued.
    void setMainThreadOwnsEngine(bool owns) noexcept;
    bool mainThreadOwnsEngine() const noexcept { return mainThreadOwns.load(std::memory_order_acquire); }
    // Main thread: the latest published copy with every still-queued edit applied to it.
    SequencerSnapshot sequencerView() noexcept;
    // Owner: the start and the end of a block. A block that changed nothing the copy holds publishes nothing.
    void applyPendingCommands() noexcept;
    void publishSequencerSnapshot() noexcept;

    // MIDI is declared by the processor but not used.
    void noteOn(int32_t, int32_t, int32_t) noexcept {}
    void noteOff(int32_t, int32_t, int32_t) noexcept {}
    void startProcessMIDI() noexcept {}
    void endProcessMIDI() noexcept {}
    double setPitchBend(double value) noexcept { return value; }

    std::atomic<bool> sequencerTick {false};
    std::atomic<bool> sequencerDirty {false};
    int32_t numOutputs = 2;
    int32_t numInputs = 2;
    double sampleRate = 44100.0;
    int32_t blockSize = 256;
    bool lastPlaying = false;
    TimeInfo timeInfo;
    Delay delay;
    ScopeQueue scopeLeft;
    ScopeQueue scopeRight;

private:
    static bool isStored(int32_t id) noexcept;
    void store(int32_t id, double value) noexcept;
    double stored(int32_t id) const noexcept;
    void handChange(int32_t track) noexcept;
    void setSelectedTrackSpeed(double value) noexcept;
    void followHost() noexcept;
    void renderDelay(double** inputs, double** outputs, int32_t frames) noexcept;
    double** finiteInputs(double** inputs, int32_t frames) noexcept;
    void finishBlock(double** rendered, int32_t frames) noexcept;
    // Skips the block when it is silence after the echoes: zeros out, the clocks moved on. False: render it.
    template <typename Sample>
    bool skipsSilence(Sample** inputs, Sample** outputs, int32_t frames) noexcept;
    void refreshTail(bool silentInput, int32_t frames) noexcept;
    // Owner: a setting, the transport, the tempo or the sequencer changed.
    void noteChange() noexcept
    {
        snapshotStale = true;
        tailStale = true;
        quietFrames = 0;
    }
    bool channelCountsUsable() const noexcept;
    template <typename Sample>
    bool blockUsable(Sample** inputs, Sample** outputs, int32_t frames) const noexcept;

    // Read by the main thread for state saving while the audio thread writes: atomics, relaxed.
    std::array<std::atomic<double>, kLastParameterId + 1> storedValues {};

    void applyCommand(const SequencerCommand& command) noexcept;
    int selectedTrack() const noexcept;
    bool snapshotOutdated() const noexcept;
    void publishSnapshot() noexcept;

    SequencerCommandQueue commands;
    SnapshotTripleBuffer snapshots;
    std::atomic<bool> mainThreadOwns {true}; // written by the main thread, read by process
    uint64_t appliedCommands = 0;            // owner only
    // Owner only: something the published copy holds may have changed since it was taken (parameters,
    // flags, steps, speeds); the current steps are compared with those it was taken with.
    bool snapshotStale = true;
    std::array<int32_t, ParamSequencerData::kTrackCount> publishedSteps {};

    // Owner only: the echo tail for the current settings (worked out again after a change, at most every
    // 10 ms of audio or as soon as the input is silent), the frames of silent input since the last sound
    // or change, and whether the last block was skipped.
    int64_t tail = 0;
    bool tailStale = true;
    int64_t framesSinceTail = 0;
    int64_t quietFrames = 0;
    bool skipping = false;
    std::atomic<int64_t> publishedTail {0}; // read by the main thread
    std::vector<double> inputMemory;
    std::vector<double> outputMemory;
    std::array<double*, kMaxChannels> inputScratch {};
    std::array<double*, kMaxChannels> outputScratch {};
    bool scratchReady = false;
    AutomationPoints automation {*this};
};
