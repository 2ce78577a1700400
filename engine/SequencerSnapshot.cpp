#include "SequencerSnapshot.h"

#include "NormalizedValue.h"

#include <cmath>

// This mirrors, on the copy, what Ondrel3FX does to the engine for the same command, so that a state
// written while edits still wait in the queue already contains them.
namespace {

constexpr double kTrackDefaults[SequencerSnapshot::kTracks] = {0.5, 1.0, 0.5, 0.5, 0.5};
constexpr double kTrackSpeeds[4] = {0.125, 0.25, 0.5, 1.0};

bool switchOn(double value) noexcept { return !(value < 0.5); }

// trunc(4 x parameter 11), or -1 when that names no track.
int selectedTrack(double selection) noexcept
{
    const double scaled = 4.0 * selection;
    return scaled >= 0.0 && scaled < SequencerSnapshot::kTracks ? static_cast<int>(scaled) : -1;
}

void clearTrack(StepTrackData& track, int t) noexcept
{
    track.automationActive = 0;
    track.empty = 1;
    for (double& value : track.stepValue)
        value = kTrackDefaults[t];
}

} // namespace

void SequencerSnapshot::applyParameter(int32_t id, double x) noexcept
{
    // Taken as the engine takes it.
    const auto accepted = normalizedValue(x);
    if (id < 0 || id > 53 || !accepted)
        return;
    x = *accepted;
    auto& slot = parameters[static_cast<size_t>(id)];
    if (id <= 4) {
        slot = x;
        if (!keepAutomationOnce[static_cast<size_t>(id)])
            tracks[static_cast<size_t>(id)].automationActive = 0;
        keepAutomationOnce[static_cast<size_t>(id)] = false;
    } else if (id == 5 || id == 6 || id == 7 || id == 8 || id == 9) {
        slot = switchOn(x) ? 1.0 : 0.0;
    } else if (id == 10 || id == 11 || id >= 47) {
        slot = x;
    } else if (id == 12) {
        slot = x;
        const double scaledTrack = 4.0 * parameters[11];
        const int t = !(scaledTrack >= 0.0) ? 0 : scaledTrack >= 4.0 ? 4 : static_cast<int>(scaledTrack);
        const double scaledSpeed = 3.0 * x;
        const int s = !(scaledSpeed >= 0.0) ? 0 : scaledSpeed >= 3.0 ? 3 : static_cast<int>(scaledSpeed);
        tracks[static_cast<size_t>(t)].speed = kTrackSpeeds[s];
    } else if (id == 46 && x == 0.0) {
        for (StepTrackData& track : tracks)
            if (!track.empty)
                track.automationActive = 1;
    }
}

void SequencerSnapshot::apply(const SequencerCommand& command) noexcept
{
    const int selected = command.lane >= 0 && command.lane < kTracks ? command.lane : selectedTrack(parameters[11]);
    switch (command.kind) {
    case SequencerCommand::Kind::SetStep:
        if (selected < 0)
            break;
        if (command.index >= 0 && command.index < StepTrackData::kNbStep)
            tracks[static_cast<size_t>(selected)].stepValue[command.index] = command.value;
        tracks[static_cast<size_t>(selected)].empty = 0;
        tracks[static_cast<size_t>(selected)].automationActive = 1;
        break;
    case SequencerCommand::Kind::ClearCurrent: {
        if (selected >= 0)
            clearTrack(tracks[static_cast<size_t>(selected)], selected);
        const int p = selected >= 0 ? selected : 0;
        applyParameter(p, parameters[static_cast<size_t>(p)]);
        break;
    }
    case SequencerCommand::Kind::ClearAll:
        for (int t = 0; t < kTracks; ++t)
            clearTrack(tracks[static_cast<size_t>(t)], t);
        for (int p = 0; p < kTracks; ++p)
            applyParameter(p, parameters[static_cast<size_t>(p)]);
        break;
    case SequencerCommand::Kind::SetParameter: applyParameter(command.index, command.value); break;
    case SequencerCommand::Kind::LoadTrack: {
        if (command.index < 0 || command.index >= kTracks)
            break;
        StepTrackData& track = tracks[static_cast<size_t>(command.index)];
        if (command.track.speed >= 0.0 && command.track.speed <= 1.0)
            track.speed = command.track.speed;
        track.automationActive = command.track.automationActive;
        track.empty = command.track.empty;
        keepAutomationOnce[static_cast<size_t>(command.index)] = true;
        for (int i = 0; i < StepTrackData::kNbStep; ++i)
            track.stepValue[i] = command.track.stepValue[i];
        break;
    }
    }
}
