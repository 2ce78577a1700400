#pragma once
// What the main thread may know of the sequencer and the parameters: a copy taken by the engine's owner
// after a block (or after applying edits), published through a triple buffer so the reader always gets
// one whole copy, never a mix of two, and the writer never waits.
#include "ParamSequencerData.h"
#include "SequencerCommand.h"

#include <array>
#include <atomic>
#include <cstdint>

struct SequencerSnapshot
{
    static constexpr int kTracks = ParamSequencerData::kTrackCount;
    static constexpr int kParameterSlots = 55;

    std::array<StepTrackData, kTracks> tracks {};
    std::array<bool, kTracks> keepAutomationOnce {};
    std::array<double, kParameterSlots> parameters {}; // as getParameter answers them
    uint64_t commandsApplied = 0;                      // the edits this copy already contains

    // Tracks 0..4 of the record: speed, flags, step that started last, step values.
    void copyTo(ParamSequencerData& data) const noexcept
    {
        for (int t = 0; t < kTracks; ++t)
            data.tracks[t] = tracks[static_cast<size_t>(t)];
    }

    // The effect the engine will have of `command`, applied to this copy (main thread only).
    void apply(const SequencerCommand& command) noexcept;
    void applyParameter(int32_t id, double value) noexcept;
};

class SnapshotTripleBuffer
{
public:
    // Writer: fill back(), then publish().
    SequencerSnapshot& back() noexcept { return slots[backIndex]; }
    void publish() noexcept { backIndex = latest.exchange(backIndex | kFresh, std::memory_order_acq_rel) & kIndexMask; }

    // Reader: the newest published copy.
    const SequencerSnapshot& read() noexcept
    {
        if (latest.load(std::memory_order_relaxed) & kFresh)
            frontIndex = latest.exchange(frontIndex, std::memory_order_acq_rel) & kIndexMask;
        return slots[frontIndex];
    }

private:
    static constexpr unsigned kFresh = 4;
    static constexpr unsigned kIndexMask = 3;
    std::array<SequencerSnapshot, 3> slots {};
    unsigned backIndex = 0;
    unsigned frontIndex = 1;
    std::atomic<unsigned> latest {2};
};
