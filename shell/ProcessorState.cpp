#include "shell/ProcessorState.h"

#include "engine/Ondrel3FX.h"

#include <array>

using namespace Steinberg;

namespace Ondrel3State {

namespace {

constexpr int32 kTimeId = 2;

// Parameters whose stored slot the processor does not apply: the time (applied last, after sync),
// the speed selection (each track brings its own speed), the steps and the recall button.
bool appliedInOrder(int32 id)
{
    return id != kTimeId && id != 12 && !(id >= 13 && id <= 44) && id != 46;
}

bool readTrack(IBStreamer& streamer, StepTrackData& track)
{
    int16 hasPattern = 0;
    int16 automationActive = 0;
    double speed = 0;
    if (!streamer.readInt16(hasPattern) || !streamer.readInt16(automationActive) || !streamer.readDouble(speed))
        return false;
    track.empty = hasPattern != 0 ? 0 : 1;
    track.automationActive = automationActive != 0 ? 1 : 0;
    track.speed = speed;
    int32 steps = 0;
    if (!streamer.readInt32(steps) || steps < 0 || steps > kSteps)
        return false;
    for (int32 i = 0; i < steps; ++i) {
        double value = 0;
        if (!streamer.readDouble(value))
            return false;
        if (value >= 0.0 && value <= 1.0)
            track.stepValue[i] = value;
    }
    return true;
}

} // namespace

tresult writeComponentState(IBStream* stream, const Ondrel3FX& engine, ParamSequencerData& record)
{
    if (!stream)
        return kResultFalse;
    IBStreamer streamer(stream, kLittleEndian);
    bool ok = streamer.writeInt64u(kFormatVersion) && streamer.writeInt32(kParameterSlots);
    for (int32 id = 0; ok && id < kParameterSlots; ++id)
        ok = streamer.writeDouble(engine.getParameter(id));
    ok = ok && streamer.writeInt32(kTracks);
    engine.copyStepSequencerData(record);
    for (int32 t = 0; ok && t < kTracks; ++t) {
        const StepTrackData& track = record.tracks[t];
        ok = streamer.writeInt16(track.empty ? 0 : 1) && streamer.writeInt16(track.automationActive ? 1 : 0) &&
             streamer.writeDouble(track.speed) && streamer.writeInt32(kSteps);
        for (int32 i = 0; ok && i < kSteps; ++i)
            ok = streamer.writeDouble(track.stepValue[i]);
    }
    // A stream that refuses bytes would leave a truncated chunk in the project: say so.
    return ok ? kResultOk : kResultFalse;
}

tresult readComponentState(IBStream* stream, Ondrel3FX& engine, ParamSequencerData& record)
{
    if (!stream)
        return kResultFalse;
    IBStreamer streamer(stream, kLittleEndian);
    if (readHeader(streamer) != Header::Version1)
        return kResultFalse;

    // Automation goes off first, so that it is off even when the rest of the chunk is bad. The record
    // is refreshed from the engine first so that nothing older than the engine's state is applied.
    engine.copyStepSequencerData(record);
    for (int32 t = 0; t < kTracks; ++t)
        record.tracks[t].automationActive = 0;
    engine.copyStepSequencerFromData(record);

    int32 slotCount = 0;
    if (!streamer.readInt32(slotCount) || slotCount < 0 || slotCount > kParameterSlots)
        return kResultFalse;
    std::array<double, kParameterSlots> slots {};
    for (int32 i = 0; i < slotCount; ++i)
        if (!streamer.readDouble(slots[static_cast<size_t>(i)]))
            return kResultFalse;
    for (int32 id = 0; id < slotCount; ++id)
        if (appliedInOrder(id))
            engine.setParameter(id, slots[static_cast<size_t>(id)]);
    if (kTimeId < slotCount)
        engine.setParameter(kTimeId, slots[kTimeId]);

    int32 trackCount = 0;
    if (!streamer.readInt32(trackCount) || trackCount < 0 || trackCount > kTracks)
        return kResultFalse;
    for (int32 t = 0; t < trackCount; ++t)
        if (!readTrack(streamer, record.tracks[t]))
            return kResultFalse;
    engine.copyStepSequencerFromData(record);
    return kResultOk;
}

} // namespace Ondrel3State
