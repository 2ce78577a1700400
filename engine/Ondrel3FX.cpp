#include "Ondrel3FX.h"

#include "DenormalGuard.h"
#include "FiniteInput.h"
#include "NormalizedValue.h"

#include <algorithm>
#include <cmath>

namespace {

// A switch is on at 0.5 and above; NaN counts as on.
bool switchOn(double value) noexcept { return !(value < 0.5); }

// Integer part of a scaled normalized value, kept inside 0..last (NaN and negatives read as 0).
int indexOf(double scaled, int last) noexcept
{
    if (!(scaled >= 0.0))
        return 0;
    if (scaled >= static_cast<double>(last))
        return last;
    return static_cast<int>(scaled);
}

constexpr std::array<double, 4> kTrackSpeeds {0.125, 0.25, 0.5, 1.0};
constexpr int kTrackCount = 5;
constexpr int kLastTrack = kTrackCount - 1;

} // namespace

Ondrel3FX::Ondrel3FX(const EngineStartPreferences& preferences)
{
    for (auto& value : storedValues)
        value.store(0.0, std::memory_order_relaxed);
    store(48, 0.5);
    store(49, 0.5);
    store(52, 1.0);
    store(53, 1.0);
    // The delay line's own start values are the engine's start values of its five controls.
    store(0, delay.dryWet);
    store(1, delay.volume);
    store(2, delay.timeValue);
    store(3, delay.feedback);
    store(4, delay.tune);
    scopeLeft.clear();
    scopeRight.clear();

    // Stored defaults replace only the engine's copies; the delay line keeps its own start values
    // until the parameters arrive through setParameter.
    const std::pair<const std::optional<double>*, int32_t> fromPreferences[] = {
        {&preferences.alwaysRunSeq, 47}, {&preferences.delayPitchUp, 48}, {&preferences.delayPitchDown, 49},
        {&preferences.scopeSpeed, 50},   {&preferences.followSeqPar, 51}, {&preferences.knobSpeed, 52},
        {&preferences.timeFreeze, 53}};
    for (const auto& [value, id] : fromPreferences)
        if (value->has_value())
            store(id, **value);
    publishSnapshot();
    publishedTail.store(delay.tailSamples(), std::memory_order_relaxed);
}

bool Ondrel3FX::isStored(int32_t id) noexcept
{
    return (id >= 0 && id <= 4) || id == 7 || id == 8 || (id >= 10 && id <= 12) || (id >= 46 && id <= 53);
}

void Ondrel3FX::store(int32_t id, double value) noexcept
{
    storedValues[static_cast<size_t>(id)].store(value, std::memory_order_relaxed);
}

double Ondrel3FX::stored(int32_t id) const noexcept
{
    return storedValues[static_cast<size_t>(id)].load(std::memory_order_relaxed);
}

void Ondrel3FX::resume(double rate, int32_t maxBlockSize)
{
    // A host setup without a usable rate or block size keeps the previous one.
    if (!(rate > 0.0) || !std::isfinite(rate) || maxBlockSize < 1)
        return;
    const int32_t previousBlockSize = blockSize;
    noteChange();
    sampleRate = rate;
    blockSize = maxBlockSize;
    delay.setSampleRate(rate);
    if (scratchReady && maxBlockSize == previousBlockSize)
        return;
    automation.reserve(maxBlockSize);
    // Room for the widest bus the processor accepts, so a later bus change cannot outgrow it.
    const size_t frames = static_cast<size_t>(maxBlockSize);
    inputMemory.assign(frames * kMaxChannels, 0.0);
    outputMemory.assign(frames * kMaxChannels, 0.0);
    for (size_t channel = 0; channel < kMaxChannels; ++channel) {
        inputScratch[channel] = inputMemory.data() + channel * frames;
        outputScratch[channel] = outputMemory.data() + channel * frames;
    }
    scratchReady = true;
}

void Ondrel3FX::setSampleRate(double rate)
{
    if (rate != sampleRate)
        resume(rate, blockSize);
}

void Ondrel3FX::setBlockSize(int32_t size)
{
    if (size != blockSize)
        resume(sampleRate, size);
}

void Ondrel3FX::handChange(int32_t track) noexcept
{
    StepTrack* stepTrack = delay.sequencer.getStepTrack(track);
    if (!stepTrack)
        return;
    if (!stepTrack->keepAutomationOnce)
        stepTrack->automationActive = false;
    stepTrack->keepAutomationOnce = false;
}

void Ondrel3FX::setSelectedTrackSpeed(double value) noexcept
{
    const int track = indexOf(4.0 * stored(11), kLastTrack);
    const int speed = indexOf(3.0 * value, static_cast<int>(kTrackSpeeds.size()) - 1);
    if (StepTrack* stepTrack = delay.sequencer.getStepTrack(track))
        stepTrack->setSpeed(kTrackSpeeds[static_cast<size_t>(speed)]);
}

void Ondrel3FX::setParameter(int32_t id, double x) noexcept
{
    if (id < 0 || id > kLastParameterId)
        return;
    noteChange();
    const auto accepted = normalizedValue(x);
    if (!accepted)
        return;
    x = *accepted;

    // One line per parameter reads as the table it is.
    // clang-format off
    switch (id) {
    case 0: store(id, x); delay.setDryWet(x); handChange(0); sequencerDirty = true; break;
    case 1: store(id, x); delay.setVolume(x); handChange(1); sequencerDirty = true; break;
    case 2: store(id, x); delay.setTimeF(x); handChange(2); sequencerDirty = true; break;
    case 3: store(id, x); delay.setFeedback(x); handChange(3); sequencerDirty = true; break;
    case 4: store(id, x); delay.setTune(x); handChange(4); sequencerDirty = true; break;
    case 5: delay.setPingPong(switchOn(x)); break;
    case 6: delay.setSync(switchOn(x)); break;
    case 7: store(id, switchOn(x) ? 1.0 : 0.0); delay.setPitchActive(stored(id) != 0.0); break;
    case 8: store(id, switchOn(x) ? 1.0 : 0.0); delay.inversePolarity(stored(id) != 0.0); break;
    case 9: delay.setFreeze(switchOn(x)); break;
    case 10:
    case 11: store(id, x); sequencerDirty = true; break;
    case 12: store(id, x); setSelectedTrackSpeed(x); sequencerDirty = true; break;
    case 13: sequencerDirty = true; break;
    case 46: store(id, x); handleRecall(x); break;
    case 47: store(id, x); delay.alwaysRunSeq = switchOn(x); break;
    case 48: store(id, x); delay.bufferL.setPitchUp(x); delay.bufferR.setPitchUp(x); break;
    case 49: store(id, x); delay.bufferL.setPitchDown(x); delay.bufferR.setPitchDown(x); break;
    case 50:
    case 51:
    case 52: store(id, x); break;  // read by the editor only
    case 53: store(id, x); delay.timeFreeze = switchOn(x); break;
    default: break;  // 14..45: the step parameters change nothing here
    }
    // clang-format on
}

void Ondrel3FX::automate(int32_t id, int32_t sampleOffset, double value) noexcept
{
    if (sampleOffset <= 0 || !takesPointsMidBlock(id) || !automation.add(id, sampleOffset, value)) {
        setParameter(id, value);
        return;
    }
    noteChange(); // as setParameter would: the block with the point is rendered, not skipped as silence
}

double Ondrel3FX::getParameter(int32_t id) const noexcept
{
    switch (id) {
    case 5: return delay.pingPong ? 1.0 : 0.0;
    case 6: return delay.sync ? 1.0 : 0.0;
    case 9: return delay.freeze ? 1.0 : 0.0;
    default: break;
    }
    // Step parameters and "recall" always read back as 0.
    if (id == 46 || !isStored(id))
        return 0.0;
    return stored(id);
}

bool Ondrel3FX::channelCountsUsable() const noexcept
{
    return numInputs >= 1 && numInputs <= kMaxChannels && numOutputs >= 1 && numOutputs <= kMaxChannels;
}

// A block the engine can render: a length within the activated maximum, channel counts it
// handles, and a buffer for every channel. Anything else is left as the host supplied it.
template <typename Sample>
bool Ondrel3FX::blockUsable(Sample** inputs, Sample** outputs, int32_t frames) const noexcept
{
    if (frames < 0 || frames > blockSize || !inputs || !outputs || !channelCountsUsable())
        return false;
    for (int32_t c = 0; c < numInputs; ++c)
        if (!inputs[c])
            return false;
    for (int32_t c = 0; c < numOutputs; ++c)
        if (!outputs[c])
            return false;
    return true;
}

namespace {
// Automation points the block did not reach (it was not rendered, or they lie beyond its end) apply at its end.
struct ApplyRestAtEnd
{
    AutomationPoints& points;
    ~ApplyRestAtEnd() { points.applyRest(); }
};
} // namespace

void Ondrel3FX::process(float** inputs, float** outputs, int32_t frames) noexcept
{
    const ApplyRestAtEnd rest {automation};
    if (!scratchReady || !blockUsable(inputs, outputs, frames))
        return;

    followHost();
    if (skipsSilence(inputs, outputs, frames))
        return;
    // The delay line writes every output sample, so only the inputs are carried over.
    for (int32_t c = 0; c < numInputs; ++c)
        copyFinite(inputs[c], inputScratch[static_cast<size_t>(c)], frames);
    // Also for the conversion below: a glide towards silence passes through values too small for a float; they
    // leave as zeros, not as denormals that cost the plug-ins after this one dearly.
    DenormalGuard flushToZero;
    renderDelay(inputScratch.data(), outputScratch.data(), frames);
    finishBlock(outputScratch.data(), frames);
    for (int32_t c = 0; c < numOutputs; ++c) {
        const double* rendered = outputScratch[static_cast<size_t>(c)];
        std::transform(rendered, rendered + frames, outputs[c], [](double x) { return static_cast<float>(x); });
    }
}

void Ondrel3FX::processDouble(double** inputs, double** outputs, int32_t frames) noexcept
{
    const ApplyRestAtEnd rest {automation};
    if (!scratchReady || !blockUsable(inputs, outputs, frames))
        return;

    followHost();
    if (skipsSilence(inputs, outputs, frames))
        return;
    double** finite = finiteInputs(inputs, frames);
    DenormalGuard flushToZero;
    renderDelay(finite, outputs, frames);
    finishBlock(outputs, frames);
}

// The host's own buffers, or copies without the samples that are not finite.
double** Ondrel3FX::finiteInputs(double** inputs, int32_t frames) noexcept
{
    bool finite = true;
    for (int32_t c = 0; c < numInputs; ++c)
        finite &= allFinite(inputs[c], frames);
    if (finite)
        return inputs;
    for (int32_t c = 0; c < numInputs; ++c)
        copyFinite(inputs[c], inputScratch[static_cast<size_t>(c)], frames);
    return inputScratch.data();
}

// After a block: the display tick, and the rendered output (or the silence of a skipped block) for the
// oscilloscope.
void Ondrel3FX::finishBlock(double** rendered, int32_t frames) noexcept
{
    if (const StepTrack* first = delay.sequencer.getStepTrack(0); first && first->tickPassed)
        sequencerTick = true;
    if (!rendered) {
        scopeLeft.pushSilence(frames);
        scopeRight.pushSilence(frames);
        return;
    }
    scopeLeft.pushBlock(rendered[0], frames);
    scopeRight.pushBlock(numOutputs == 2 ? rendered[1] : rendered[0], frames);
}

void Ondrel3FX::processOndrel3FX(double** inputs, double** outputs, int32_t frames) noexcept
{
    const ApplyRestAtEnd rest {automation};
    followHost();
    DenormalGuard flushToZero;
    renderDelay(inputs, outputs, frames);
}

// The host's tempo reaches the delay line every block; a transport start or stop reaches the sequencer.
void Ondrel3FX::followHost() noexcept
{
    const double samplePerBeat = delay.samplePerBeat;
    delay.setSamplePerBeat(timeInfo.tempo, sampleRate);
    if (delay.samplePerBeat != samplePerBeat)
        noteChange();
    if (timeInfo.playing != lastPlaying) {
        lastPlaying = timeInfo.playing;
        if (lastPlaying)
            hostSequencerPlay();
        else
            hostSequencerStop();
    }
}

// With denormals flushed: the caller holds a DenormalGuard for the block.
void Ondrel3FX::renderDelay(double** inputs, double** outputs, int32_t frames) noexcept
{
    // The delay line follows the input channel count; a mono input into a stereo output is rendered
    // once and copied, so the second output never keeps stale samples.
    const int channels = numInputs < numOutputs ? numInputs : numOutputs;
    delay.processFlushed(inputs, outputs, frames, channels, &automation);
    if (channels == 1 && numOutputs == 2)
        for (int32_t i = 0; i < frames; ++i)
            outputs[1][i] = outputs[0][i];
}

size_t Ondrel3FX::audioMemoryBytes() const noexcept
{
    return delay.memoryBytes() + (inputMemory.capacity() + outputMemory.capacity()) * sizeof(double) +
           sizeof(scopeLeft) + sizeof(scopeRight) + automation.memoryBytes();
}
