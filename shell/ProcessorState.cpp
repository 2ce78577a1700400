#include "shell/ProcessorState.h"

#include "engine/Ondrel3FX.h"

#include <array>

using namespace Steinberg;

namespace Ondrel3State {

namespace {

constexpr int32 kTimeId = 2;

// Parameters whose stored slot the processor does not apply: the time (applied last, after sync),
// the speed selection (each track brings its own speed), the steps and the recall button.
bool appliedInOrder(int32 id) { return id != kTimeId && id != 12 && !(id >= 13 && id <= 44) && id != 46; }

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

// Everything a load changes goes through the engine's command queue, in the order it is read.
bool postParameter(Ondrel3FX& engine, int32 id, double value)
{
    SequencerCommand command;
    command.kind = SequencerCommand::Kind::SetParameter;
    command.index = id;
    command.value = value;
    return engine.postCommand(command);
}

void postRecord(Ondrel3FX& engine, const ParamSequencerData& record)
{
    for (int32 t = 0; t < kTracks; ++t) {
        SequencerCommand command;
        command.kind = SequencerCommand::Kind::LoadTrack;
        command.index = t;
        command.track = record.tracks[t];
        engine.postCommand(command);
    }
}

// A load posts at most: the automation switch-off, every slot, the tracks.
constexpr uint64_t kCommandsPerLoad = kTracks + kParameterSlots + kTracks;

} // namespace

tresult writeComponentState(IBStream* stream, Ondrel3FX& engine, ParamSequencerData& record)
{
    if (!stream)
        return kResultFalse;
    const SequencerSnapshot view = engine.sequencerView();
    view.copyTo(record);
    IBStreamer streamer(stream, kLittleEndian);
    bool ok = streamer.writeInt64u(kFormatVersion) && streamer.writeInt32(kParameterSlots);
    for (int32 id = 0; ok && id < kParameterSlots; ++id)
        ok = streamer.writeDouble(view.parameters[static_cast<size_t>(id)]);
    ok = ok && streamer.writeInt32(kTracks);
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
    // A queue too full to take a whole load (blocks stalled while edits poured in) refuses it before
    // anything changes, rather than applying half of it.
    if (engine.commandSpace() < kCommandsPerLoad)
        return kResultFalse;

    // Automation goes off first, so that it is off even when the rest of the chunk is bad. The record
    // starts from the engine's current state, edits still queued included.
    engine.sequencerView().copyTo(record);
    for (int32 t = 0; t < kTracks; ++t)
        record.tracks[t].automationActive = 0;
    postRecord(engine, record);

    int32 slotCount = 0;
    if (!streamer.readInt32(slotCount) || slotCount < 0 || slotCount > kParameterSlots)
        return kResultFalse;
    std::array<double, kParameterSlots> slots {};
    for (int32 i = 0; i < slotCount; ++i)
        if (!streamer.readDouble(slots[static_cast<size_t>(i)]))
            return kResultFalse;
    // Each slot as the controller takes it from the same chunk, so the two sides agree.
    auto post = [&engine, &slots](int32 id) {
        if (const auto value = slotValue(slots[static_cast<size_t>(id)]))
            postParameter(engine, id, *value);
    };
    for (int32 id = 0; id < slotCount; ++id)
        if (appliedInOrder(id))
            post(id);
    if (kTimeId < slotCount)
        post(kTimeId);

    int32 trackCount = 0;
    if (!streamer.readInt32(trackCount) || trackCount < 0 || trackCount > kTracks)
        return kResultFalse;
    for (int32 t = 0; t < trackCount; ++t)
        if (!readTrack(streamer, record.tracks[t]))
            return kResultFalse;
    postRecord(engine, record);
    return kResultOk;
}

} // namespace Ondrel3State
