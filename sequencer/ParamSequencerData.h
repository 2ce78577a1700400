#pragma once
// The whole sequencer state as one raw record: sent as the "UpdateSequencer" payload (in host byte order)
// and used by the state reader and writer. Its size and field offsets are fixed (see the asserts).
#include <cstddef>
#include <cstdint>

struct StepTrackData
{
    static constexpr int kNbStep = 32;

    double stepValue[kNbStep];
    double speed;
    uint8_t automationActive;
    uint8_t empty;
    int32_t currentStep; // the step that started last; -1 before the first one

    StepTrackData() : speed(1.0), automationActive(0), empty(1), currentStep(0)
    {
        for (double& value : stepValue)
            value = 0.5;
    }
};

struct ParamSequencerData
{
    // Four banks of five tracks; only the first bank (tracks 0..4) carries meaning.
    static constexpr int kRecordCount = 20;
    static constexpr int kTrackCount = 5;

    // updateKind values
    static constexpr int32_t kStepTick = 0;
    static constexpr int32_t kFullUpdate = 2;

    StepTrackData tracks[kRecordCount];
    int32_t reserved = 0;
    uint8_t reservedFlag = 0;
    int32_t updateKind = 0;
};

static_assert(sizeof(StepTrackData) == 272, "StepTrackData is a fixed 272-byte record");
static_assert(offsetof(StepTrackData, speed) == 256);
static_assert(offsetof(StepTrackData, automationActive) == 264);
static_assert(offsetof(StepTrackData, empty) == 265);
static_assert(offsetof(StepTrackData, currentStep) == 268);
static_assert(sizeof(ParamSequencerData) == 5456, "ParamSequencerData is a fixed 5456-byte record");
static_assert(offsetof(ParamSequencerData, reserved) == 5440);
static_assert(offsetof(ParamSequencerData, reservedFlag) == 5444);
static_assert(offsetof(ParamSequencerData, updateKind) == 5448);
