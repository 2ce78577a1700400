#pragma once
// Edits that reach the engine from the main thread (step values, clears, state loads) while the audio
// thread may be rendering. They travel through a fixed single-producer, single-consumer ring: the main
// thread writes, whichever thread owns the engine at the time (the audio thread at each block start, or
// the main thread while no block can run) applies them in order.
#include "ParamSequencerData.h"

#include <array>
#include <atomic>
#include <cstdint>

struct SequencerCommand
{
    enum class Kind : uint8_t
    {
        SetStep,
        ClearCurrent,
        ClearAll,
        SetParameter,
        LoadTrack
    };

    Kind kind = Kind::SetStep;
    int32_t index = 0; // step index, parameter id or track index
    double value = 0.0;
    // SetStep and ClearCurrent: the lane the editor showed when it sent the edit, or -1 for the lane
    // parameter 11 selects when the edit is applied.
    int32_t lane = -1;
    StepTrackData track; // LoadTrack only: speed, flags and the 32 step values
};

class SequencerCommandQueue
{
public:
    static constexpr uint64_t kCapacity = 1024;

    // Producer (main thread). False when the ring is full; nothing is written then.
    bool push(const SequencerCommand& command) noexcept
    {
        const uint64_t written = writeCount.load(std::memory_order_relaxed);
        if (written - readCount.load(std::memory_order_acquire) >= kCapacity)
            return false;
        slots[written % kCapacity] = command;
        writeCount.store(written + 1, std::memory_order_release);
        return true;
    }

    uint64_t freeSlots() const noexcept
    {
        return kCapacity - (writeCount.load(std::memory_order_relaxed) - readCount.load(std::memory_order_acquire));
    }

    // Producer: command number n, for n from the consumer's last published count up to written().
    // Those slots are not reused before the consumer releases them, and the producer wrote them itself.
    const SequencerCommand& at(uint64_t n) const noexcept { return slots[n % kCapacity]; }
    uint64_t written() const noexcept { return writeCount.load(std::memory_order_relaxed); }

    // Consumer: the commands written so far, applied from `applied()` on; `release` frees their slots
    // once the state they led to has been published.
    uint64_t available() const noexcept { return writeCount.load(std::memory_order_acquire); }
    uint64_t applied() const noexcept { return readCount.load(std::memory_order_relaxed); }
    const SequencerCommand& slot(uint64_t n) const noexcept { return slots[n % kCapacity]; }
    void release(uint64_t upTo) noexcept { readCount.store(upTo, std::memory_order_release); }

private:
    std::array<SequencerCommand, kCapacity> slots {};
    std::atomic<uint64_t> writeCount {0};
    std::atomic<uint64_t> readCount {0};
};
