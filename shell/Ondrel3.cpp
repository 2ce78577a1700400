#include "shell/Ondrel3.h"

#include "sdk/runloopregistry.h"
#include "shell/MessageNames.h"
#include "shell/Ondrel3Ids.h"
#include "shell/PreferencesStore.h"
#include "shell/ProcessorState.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {
constexpr uint32 kTimerMilliseconds = 10;
// After this many ticks without a processed block the oscilloscope is sent flat.
constexpr int32 kIdleTicksBeforeSilence = 4;
// A tail change reaches the host once it has held for this many ticks: a knob being turned would otherwise
// have the host restart the plug-in over and over.
constexpr int32 kTicksBeforeTailReport = 30;
} // namespace

Ondrel3::Ondrel3()
{
    setControllerClass(Ondrel3Ids::kControllerUID);
    // A new instance starts from the user's stored defaults; running ones keep theirs.
    const Ondrel3Preferences::Values stored = Ondrel3Preferences::PreferencesStore().read();
    engine = std::make_unique<Ondrel3FX>(Ondrel3Preferences::engineStart(stored));
    reportedTail = changedTail = engine->tailSamples();
    timer = Timer::create(this, kTimerMilliseconds);
}

Ondrel3::~Ondrel3()
{
    // The timer goes first so that no tick can reach a half-destroyed engine.
    if (timer) {
        timer->stop();
        timer->release();
        timer = nullptr;
    }
    if (contextRunLoop) {
        RunLoopRegistry::remove(contextRunLoop);
        contextRunLoop = nullptr;
    }
}

FUnknown* Ondrel3::createInstance(void* /*context*/) { return static_cast<IAudioProcessor*>(new Ondrel3()); }

tresult Ondrel3::receiveText(const char8* /*text*/) { return kResultOk; }

tresult PLUGIN_API Ondrel3::initialize(FUnknown* context)
{
    const tresult result = AudioEffect::initialize(context);
    if (result != kResultOk)
        return result;
    if (!contextRunLoop)
        contextRunLoop = RunLoopRegistry::addFromContext(context);

    addAudioInput(STR16("Stereo In"), SpeakerArr::kStereo);
    addAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo);
    addEventInput(STR16("MIDI In"), 16);
    addEventOutput(STR16("MIDI Out Ondrel3"), 16);
    return kResultOk;
}

tresult PLUGIN_API Ondrel3::terminate()
{
    if (contextRunLoop) {
        RunLoopRegistry::remove(contextRunLoop);
        contextRunLoop = nullptr;
    }
    return AudioEffect::terminate();
}

tresult PLUGIN_API Ondrel3::setupProcessing(ProcessSetup& setup) { return AudioEffect::setupProcessing(setup); }

tresult PLUGIN_API Ondrel3::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API Ondrel3::getProcessContextRequirements()
{
    using R = IProcessContextRequirements;
    return R::kNeedSystemTime | R::kNeedContinousTimeSamples | R::kNeedProjectTimeMusic | R::kNeedBarPositionMusic |
           R::kNeedCycleMusic | R::kNeedSamplesToNextClock | R::kNeedTempo | R::kNeedTimeSignature | R::kNeedChord |
           R::kNeedFrameRate | R::kNeedTransportState;
}

uint32 PLUGIN_API Ondrel3::getTailSamples()
{
    const int64 tail = engine->tailSamples();
    if (tail < 0 || tail >= static_cast<int64>(kInfiniteTail))
        return kInfiniteTail;
    return static_cast<uint32>(tail);
}

tresult PLUGIN_API Ondrel3::setActive(TBool state)
{
    // No block runs while the processor is inactive: the main thread owns the engine then, and edits
    // apply at once. From activation on only the audio thread touches it (at its block starts).
    if (state) {
        engine->resume(processSetup.sampleRate, processSetup.maxSamplesPerBlock);
        engine->setMainThreadOwnsEngine(false);
        // The host reads the tail after activating; only later changes are news to it.
        reportedTail = changedTail = engine->tailSamples();
    } else {
        engine->suspend();
    }
    const tresult result = AudioEffect::setActive(state);
    if (!state)
        engine->setMainThreadOwnsEngine(true);
    return result;
}

void Ondrel3::replaceAudioBuses(const TChar* inName, SpeakerArrangement inArr, const TChar* outName,
                                SpeakerArrangement outArr)
{
    removeAudioBusses();
    addAudioInput(inName, inArr);
    addAudioOutput(outName, outArr);
}

tresult PLUGIN_API Ondrel3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                               int32 numOuts)
{
    if (numIns != 1 || numOuts != 1)
        return kResultFalse;
    if (!inputs || !outputs)
        return kInvalidArgument;
    const int32 inChannels = SpeakerArr::getChannelCount(inputs[0]);
    const int32 outChannels = SpeakerArr::getChannelCount(outputs[0]);
    AudioBus* currentInput = getAudioInput(0);
    if (!currentInput)
        return kResultFalse;

    if (inChannels == 1 && outChannels == 1) {
        if (currentInput->getArrangement() == inputs[0])
            return kResultOk;
        replaceAudioBuses(STR16("Mono In"), inputs[0], STR16("Mono Out"), inputs[0]);
        return kResultOk;
    }
    if (inChannels == 2 && outChannels == 2) {
        replaceAudioBuses(STR16("Stereo In"), inputs[0], STR16("Stereo Out"), outputs[0]);
        return kResultOk;
    }
    if (currentInput->getArrangement() != SpeakerArr::kStereo)
        replaceAudioBuses(STR16("Stereo In"), SpeakerArr::kStereo, STR16("Stereo Out"), SpeakerArr::kStereo);
    return kResultFalse;
}

void Ondrel3::processVstTimeInfo(const ProcessContext* context)
{
    if (!context)
        return;
    TimeInfo& info = engine->timeInfo;
    const double lastTempo = info.tempo, lastRate = info.sampleRate;
    info.timeInfoUpdated = true;
    info.playing = (context->state & ProcessContext::kPlaying) != 0;
    info.cycleActive = (context->state & ProcessContext::kCycleActive) != 0;
    info.musicalPositionValid = (context->state & ProcessContext::kProjectTimeMusicValid) != 0;
    info.barPositionValid = (context->state & ProcessContext::kBarPositionValid) != 0;
    info.tempoValid = (context->state & ProcessContext::kTempoValid) != 0;
    info.tempo = info.tempoValid ? context->tempo : 120.0;
    hostTempo.store(info.tempo, std::memory_order_relaxed);
    info.timeSigNumerator = static_cast<double>(context->timeSigNumerator);
    info.timeSigDenominator = static_cast<double>(context->timeSigDenominator);
    info.projectTimeSamples = context->projectTimeSamples;
    info.continuousTimeSamples = context->continousTimeSamples;
    info.systemTime = context->systemTime;
    info.barPosition = info.barPositionValid ? context->barPositionMusic : 0.0;
    info.musicalPosition = info.musicalPositionValid ? context->projectTimeMusic : 0.0;
    info.sampleRate = context->sampleRate;
    if (info.tempo != lastTempo || info.sampleRate != lastRate) // a division only when either moved
        info.samplesPerBeat = info.tempo == 0.0 ? 22050.0 : 60.0 * info.sampleRate / info.tempo;
    info.cycleStart = context->cycleStartMusic;
    info.cycleEnd = context->cycleEndMusic;
    info.timeInfoUpdated = true;
}

void Ondrel3::applyParameterChanges(IParameterChanges* changes, bool rendering)
{
    if (!changes)
        return;
    const int32 count = changes->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (!queue)
            continue;
        const int32 points = queue->getPointCount();
        const ParamID id = queue->getParameterId();
        if (points <= 0 || id > static_cast<ParamID>(Ondrel3FX::kLastParameterId))
            continue;
        const auto engineId = static_cast<int32_t>(id);
        int32 sampleOffset = 0;
        ParamValue value = 0;
        // The knob controls take every point at its sample of a block that is rendered; everything else
        // takes the last point from the start of the block.
        if (rendering && Ondrel3FX::takesPointsMidBlock(engineId)) {
            for (int32 p = 0; p < points; ++p)
                if (queue->getPoint(p, sampleOffset, value) == kResultOk)
                    engine->automate(engineId, sampleOffset, value);
        } else if (queue->getPoint(points - 1, sampleOffset, value) == kResultOk) {
            engine->setParameter(engineId, value);
        }
    }
}

tresult PLUGIN_API Ondrel3::process(ProcessData& data)
{
    // Edits posted on the main thread take effect at the block start; the block's end publishes the
    // state the timer and the state writer read.
    const bool audioOwnsEngine = !engine->mainThreadOwnsEngine();
    if (audioOwnsEngine)
        engine->applyPendingCommands();
    processBlock(data);
    if (audioOwnsEngine)
        engine->publishSequencerSnapshot();
    return kResultOk;
}

void Ondrel3::processBlock(ProcessData& data)
{
    processVstTimeInfo(data.processContext);
    const bool rendering = data.numOutputs > 0 && data.outputs;
    applyParameterChanges(data.inputParameterChanges, rendering);
    if (!rendering)
        return;

    AudioBusBuffers& out = data.outputs[0];
    AudioBusBuffers* in = data.numInputs > 0 ? data.inputs : nullptr;
    engine->numOutputs = out.numChannels;
    engine->numInputs = in ? in->numChannels : 0;
    out.silenceFlags = 0;
    // The engine leaves the outputs untouched for anything it cannot render (no input bus, a block
    // beyond the maximum size, channel counts it does not support).
    if (data.symbolicSampleSize == kSample32)
        engine->process(in ? in->channelBuffers32 : nullptr, out.channelBuffers32, data.numSamples);
    else
        engine->processDouble(in ? in->channelBuffers64 : nullptr, out.channelBuffers64, data.numSamples);
    if (engine->outputSilent() && out.numChannels > 0 && out.numChannels < 64)
        out.silenceFlags = (uint64 {1} << out.numChannels) - 1;
    idleTickCounter.store(0, std::memory_order_relaxed);
}

bool Ondrel3::sendBinaryMessage(const char* name, const void* data, uint32 size)
{
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        return false;
    message->setMessageID(Ondrel3Messages::kBinaryMessage);
    if (IAttributeList* attributes = message->getAttributes())
        attributes->setBinary(name, data, size);
    return sendMessage(message) == kResultOk;
}

void Ondrel3::updateTimeBase()
{
    const TimeBaseRecord now {processSetup.sampleRate, hostTempo.load(std::memory_order_relaxed)};
    if (!(now.sampleRate > 0.0) || (now.sampleRate == sentTimeBase.sampleRate && now.tempo == sentTimeBase.tempo))
        return;
    // Remembered only once delivered: a controller connected later still hears it.
    if (sendBinaryMessage(Ondrel3Messages::kTimeBase, &now, sizeof(now)))
        sentTimeBase = now;
}

void Ondrel3::updateOscilloscope()
{
    const bool silent = idleTickCounter.load(std::memory_order_relaxed) > kIdleTicksBeforeSilence;
    const std::pair<ScopeQueue*, const char*> channels[] = {{&engine->scopeLeft, Ondrel3Messages::kAudioData},
                                                            {&engine->scopeRight, Ondrel3Messages::kAudioData2}};
    for (const auto& [queue, name] : channels) {
        int32 count = queue->drain(scopeBytes.data());
        if (silent) {
            count = ScopeQueue::kMostQueued; // a whole capture's worth of flat line
            std::fill_n(scopeBytes.begin(), count, int8_t {0});
        }
        sendBinaryMessage(name, scopeBytes.data(), static_cast<uint32>(count));
    }
    idleTickCounter.fetch_add(1, std::memory_order_relaxed);
}

void Ondrel3::updateStepSequencerDisplay(int32 kind)
{
    engine->sequencerView().copyTo(sequencerData);
    sequencerData.updateKind = kind;
    sendBinaryMessage(Ondrel3Messages::kUpdateSequencer, &sequencerData, sizeof(sequencerData));
}

void Ondrel3::onTimer(Timer* /*timer*/)
{
    updateOscilloscope();
    updateTimeBase();
    if (engine->sequencerTick.exchange(false))
        updateStepSequencerDisplay(0);
    if (engine->sequencerDirty.exchange(false))
        updateStepSequencerDisplay(2);
    reportTailChange();
}

// The controller is told of a new tail once it has held still for a while; it has the host read it again.
void Ondrel3::reportTailChange()
{
    const int64 tail = engine->tailSamples();
    if (tail != changedTail) {
        changedTail = tail;
        ticksTailHeld = 0;
        return;
    }
    if (tail == reportedTail || ++ticksTailHeld < kTicksBeforeTailReport)
        return;
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        return;
    message->setMessageID(Ondrel3Messages::kIntMessage);
    if (IAttributeList* attributes = message->getAttributes())
        attributes->setInt(Ondrel3Messages::kTailChanged, tail);
    if (sendMessage(message) == kResultOk)
        reportedTail = tail;
}

bool Ondrel3::postToEngine(SequencerCommand::Kind kind, int32 index, double value, int32 lane)
{
    SequencerCommand command;
    command.kind = kind;
    command.index = index;
    command.value = value;
    command.lane = lane;
    return engine->postCommand(command);
}

tresult PLUGIN_API Ondrel3::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    IAttributeList* attributes = message->getAttributes();
    const FIDString id = message->getMessageID();
    if (attributes && id && strcmp(id, Ondrel3Messages::kBinaryMessage) == 0) {
        const void* data = nullptr;
        uint32 size = 0;
        if (attributes->getBinary(Ondrel3Messages::kSetStepValue, data, size) == kResultOk && data &&
            size == sizeof(StepRecord)) {
            StepRecord record;
            std::memcpy(&record, data, sizeof(record));
            // A queue that cannot take the edit (blocks stalled) refuses it instead of losing it silently.
            return postToEngine(SequencerCommand::Kind::SetStep, record.stepIndex, record.stepValue,
                                record.lanePlusOne - 1)
                       ? kResultOk
                       : kResultFalse;
        }
    }
    bool cleared = false;
    if (attributes && id && strcmp(id, Ondrel3Messages::kIntMessage) == 0) {
        int64 value = 0;
        if (attributes->getInt(Ondrel3Messages::kClearAutomation, value) == kResultOk) {
            int64 lane = -1;
            attributes->getInt(Ondrel3Messages::kClearLane, lane);
            const int32 target = lane >= 0 && lane < ParamSequencerData::kTrackCount ? static_cast<int32>(lane) : -1;
            cleared = postToEngine(SequencerCommand::Kind::ClearCurrent, 0, 0.0, target) || cleared;
        }
        if (attributes->getInt(Ondrel3Messages::kClearAllAutomation, value) == kResultOk)
            cleared = postToEngine(SequencerCommand::Kind::ClearAll, 0, 0.0) || cleared;
    }
    if (attributes && id && strcmp(id, Ondrel3Messages::kLoadPreset) == 0) {
        // The payload is the component-state chunk itself, so it stays valid when processor and
        // controller live apart. An empty or implausibly large one is no state at all.
        const void* data = nullptr;
        uint32 size = 0;
        if (attributes->getBinary(Ondrel3Messages::kLoadPreset, data, size) == kResultOk && data && size > 0 &&
            size <= Ondrel3Messages::kMaxPresetBytes) {
            IPtr<MemoryStream> stream = owned(new MemoryStream(const_cast<void*>(data), size));
            setState(stream);
            return kResultOk;
        }
    }
    // Anything else is declined, not passed to the SDK's base handler: it would decode a text
    // message's UTF-16 and abort the host on a broken one, for text this plug-in never reads.
    return cleared ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Ondrel3::setState(IBStream* state)
{
    return Ondrel3State::readComponentState(state, *engine, sequencerData);
}

tresult PLUGIN_API Ondrel3::getState(IBStream* state)
{
    return Ondrel3State::writeComponentState(state, *engine, sequencerData);
}

} // namespace Vst
} // namespace Steinberg
