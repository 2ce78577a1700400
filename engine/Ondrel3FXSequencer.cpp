// The sequencer side of the engine: step edits, clears, the record copies, and the hand-off of
// main-thread edits to the audio thread.
#include "Ondrel3FX.h"

namespace {
// Tracks carry the same numbers as the knob parameters they drive, 0..4, so the clears below use
// one index for both.
constexpr int kTrackCount = ParamSequencerData::kTrackCount;
} // namespace

int Ondrel3FX::selectedTrack() const noexcept
{
    // trunc(4 x parameter 11); a value that names no track gives -1.
    const double scaled = 4.0 * stored(11);
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. For example, 0.6 gives 2.4 and so track 2, and 1.0 gives track 4.
    return scaled >= 0.0 && scaled < kTrackCount ? static_cast<int>(scaled) : -1;
}

void Ondrel3FX::setStepSequencerValue(int step, double value) noexcept { setStepSequencerValue(-1, step, value); }

// Does not call noteChange itself; for posted edits applyCommand has already done so.
void Ondrel3FX::setStepSequencerValue(int lane, int step, double value) noexcept
{
    StepTrack* track = delay.sequencer.getStepTrack(lane >= 0 && lane < kTrackCount ? lane : selectedTrack());
    if (!track)
        return;
    track->setStepValue(step, value); // ignores indices outside 0..31
    // A track that is not empty is one handleRecall may switch on again after a knob change has
    // switched its automation off.
    track->empty = false;
    track->automationActive = true;
}

void Ondrel3FX::clearCurrentAutomation() noexcept { clearAutomation(-1); }

void Ondrel3FX::clearAutomation(int lane) noexcept
{
    const int t = lane >= 0 && lane < kTrackCount ? lane : selectedTrack();
    if (StepTrack* track = delay.sequencer.getStepTrack(t))
        track->clear();
    sequencerDirty = true;
    const int p = t >= 0 ? t : 0;
    // Sends the knob's own value to the delay line again, so that it replaces whatever the cleared
    // steps had set. This also runs handChange, which uses up a pending keepAutomationOnce.
    setParameter(p, getParameter(p));
}

void Ondrel3FX::clearAllAutomation() noexcept
{
    delay.sequencer.clear();
    // These calls also set sequencerDirty, so it is not set separately here.
    for (int p = 0; p < kTrackCount; ++p)
        setParameter(p, getParameter(p));
}

void Ondrel3FX::handleRecall(double value) noexcept
{
    // Only exactly 0 recalls; any other value just marks the display dirty. Values below 0 arrive
    // here as 0 because setParameter clamps them first.
    if (value == 0.0) {
        for (int track = 0; track < kTrackCount; ++track) {
            StepTrack* stepTrack = delay.sequencer.getStepTrack(track);
            if (stepTrack && !stepTrack->empty)
                stepTrack->automationActive = true;
        }
    }
    sequencerDirty = true;
}

// followHost calls this only when the playing flag changes, not in every block. Sequencer and
// delay line get the same position, so they start together.
void Ondrel3FX::hostSequencerPlay() noexcept
{
    noteChange();
    delay.sequencer.play(timeInfo.musicalPosition);
    delay.play(timeInfo.musicalPosition);
}

void Ondrel3FX::hostSequencerStop() noexcept
{
    noteChange();
    for (int track = 0; track < kTrackCount; ++track)
        if (StepTrack* stepTrack = delay.sequencer.getStepTrack(track))
            stepTrack->resetStepFifo();
    delay.stop();
}

void Ondrel3FX::copyStepSequencerData(ParamSequencerData& data) const noexcept
{
    for (int t = 0; t < kTrackCount; ++t) {
        const StepTrack* track = delay.sequencer.getStepTrack(t);
        if (!track)
            continue;
        StepTrackData& record = data.tracks[t];
        record.speed = track->speed;
        record.automationActive = track->automationActive ? 1 : 0;
        record.empty = track->empty ? 1 : 0;
        // The track's counter is one ahead of the step that started last: 5 is recorded as 4, and
        // 0 as -1. loadStepTrack does not read this field back.
        record.currentStep = track->currentStep - 1;
        for (int i = 0; i < StepTrackData::kNbStep; ++i)
            if (const Step* step = track->getStep(i))
                record.stepValue[i] = step->value;
    }
}

void Ondrel3FX::loadStepTrack(int t, const StepTrackData& record) noexcept
{
    StepTrack* track = delay.sequencer.getStepTrack(t);
    if (!track)
        return;
    track->setSpeed(record.speed);
    track->automationActive = record.automationActive != 0;
    track->empty = record.empty != 0;
    // The next handChange on this track spends this flag instead of switching automation off.
    // Without it, a knob value arriving after the load would undo the automationActive just
    // restored.
    track->keepAutomationOnce = true;
    // Written straight to the track, since setStepSequencerValue would force empty and
    // automationActive and so overwrite the loaded flags.
    for (int i = 0; i < StepTrackData::kNbStep; ++i)
        track->setStepValue(i, record.stepValue[i]);
}

void Ondrel3FX::copyStepSequencerFromData(const ParamSequencerData& data) noexcept
{
    for (int t = 0; t < kTrackCount; ++t)
        loadStepTrack(t, data.tracks[t]);
}

void Ondrel3FX::applyCommand(const SequencerCommand& command) noexcept
{
    // Needed for SetStep and LoadTrack, which change the track without marking the snapshot or the
    // tail stale.
    noteChange();
    // The meaning of index depends on the kind: a step for SetStep, a parameter id for
    // SetParameter, a track for LoadTrack.
    switch (command.kind) {
    case SequencerCommand::Kind::SetStep: setStepSequencerValue(command.lane, command.index, command.value); break;
    case SequencerCommand::Kind::ClearCurrent: clearAutomation(command.lane); break;
    case SequencerCommand::Kind::ClearAll: clearAllAutomation(); break;
    case SequencerCommand::Kind::SetParameter: setParameter(command.index, command.value); break;
    case SequencerCommand::Kind::LoadTrack: loadStepTrack(command.index, command.track); break;
    }
}

bool Ondrel3FX::postCommand(const SequencerCommand& command) noexcept
{
    if (!commands.push(command))
        return false;
    // Relaxed is enough because the calling thread is the one that writes this flag.
    if (mainThreadOwns.load(std::memory_order_relaxed)) {
        applyPendingCommands();
        publishSnapshot();
    }
    return true;
}

void Ondrel3FX::setMainThreadOwnsEngine(bool owns) noexcept
{
    // Has to be worked out before the store below, while this thread may still read the delay
    // line.
    if (!owns)
        publishedTail.store(delay.tailSamples(), std::memory_order_relaxed);
    // The release pairs with the acquire in mainThreadOwnsEngine: a thread that sees the new owner
    // also sees the writes made before it.
    mainThreadOwns.store(owns, std::memory_order_release);
    if (owns) {
        applyPendingCommands();
        publishSnapshot();
    }
}

void Ondrel3FX::applyPendingCommands() noexcept
{
    // Read once, so edits posted during the loop wait for the next call. With 7 applied and 10
    // available, edits 7, 8 and 9 run.
    const uint64_t end = commands.available();
    // The slots are released only with the snapshot that contains them (publishSequencerSnapshot),
    // so the main thread can still replay them onto an older snapshot.
    for (uint64_t n = appliedCommands; n < end; ++n)
        applyCommand(commands.slot(n));
    appliedCommands = end;
}

bool Ondrel3FX::snapshotOutdated() const noexcept
{
    // Applied edits set this flag through applyCommand, so the block that applied them also
    // publishes and frees their slots.
    if (snapshotStale)
        return true;
    // The clock moves the current steps on its own; everything else changes through the calls that mark
    // the copy stale.
    for (int t = 0; t < kTrackCount; ++t) {
        const StepTrack* track = delay.sequencer.getStepTrack(t);
        if (track && track->currentStep != publishedSteps[static_cast<size_t>(t)])
            return true;
    }
    return false;
}

void Ondrel3FX::publishSequencerSnapshot() noexcept
{
    if (snapshotOutdated())
        publishSnapshot();
}

void Ondrel3FX::publishSnapshot() noexcept
{
    SequencerSnapshot& copy = snapshots.back();
    for (int t = 0; t < kTrackCount; ++t) {
        const StepTrack* track = delay.sequencer.getStepTrack(t);
        copy.keepAutomationOnce[static_cast<size_t>(t)] = track && track->keepAutomationOnce;
    }
    for (int t = 0; t < kTrackCount; ++t) {
        const StepTrack* track = delay.sequencer.getStepTrack(t);
        if (!track)
            continue;
        StepTrackData& data = copy.tracks[static_cast<size_t>(t)];
        data.speed = track->speed;
        data.automationActive = track->automationActive ? 1 : 0;
        data.empty = track->empty ? 1 : 0;
        data.currentStep = track->currentStep - 1;
        // Keeps the raw counter, not the reduced one, because snapshotOutdated compares it with
        // currentStep directly.
        publishedSteps[static_cast<size_t>(t)] = track->currentStep;
        for (int i = 0; i < StepTrackData::kNbStep; ++i)
            data.stepValue[i] = track->getStep(i)->value;
    }
    // Goes through getParameter because 5, 6 and 9 live only in the delay line's flags, not in
    // storedValues.
    for (int id = 0; id < SequencerSnapshot::kParameterSlots; ++id)
        copy.parameters[static_cast<size_t>(id)] = getParameter(id);
    // Tells sequencerView where its replay starts: 10 means edits 0..9 are already in this copy.
    copy.commandsApplied = appliedCommands;
    snapshots.publish();
    commands.release(appliedCommands);
    snapshotStale = false;
}

SequencerSnapshot Ondrel3FX::sequencerView() noexcept
{
    if (mainThreadOwns.load(std::memory_order_relaxed)) {
        applyPendingCommands();
        publishSnapshot();
    }
    // Why the replay is safe: the owner frees the slots of applied edits only after publishing the copy
    // that contains them, and this thread (the only writer of slots) fetches that copy or a newer one
    // before it can reuse them. So slots commandsApplied..written still hold exactly those edits.
    SequencerSnapshot view = snapshots.read();
    // With 10 applied and 12 written, edits 10 and 11 are replayed. They change only this local
    // copy; the engine applies them itself later.
    for (uint64_t n = view.commandsApplied; n < commands.written(); ++n)
        view.apply(commands.at(n));
    return view;
}
