#include "shell/Ondrel3Controller.h"

#include "editor/Ondrel3Editor.h"
#include "shell/EditorSize.h"
#include "shell/HostDetection.h"
#include "shell/MessageNames.h"
#include "shell/ParameterTable.h"
#include "shell/PreferencesStore.h"
#include "shell/StateFormat.h"

#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {
constexpr uint32 kMaxScopeBytes = 16384;

Parameter* makeParameter(const Ondrel3Parameters::ParameterEntry& entry)
{
    const UString128 title(entry.title);
    const UString128 units(entry.units);
    if (entry.kind == Ondrel3Parameters::Kind::Plain)
        return new Parameter(title, entry.id, units, entry.defaultValue, 0, entry.flags, kRootUnitId);
    auto* list = new StringListParameter(title, entry.id, units, entry.flags, kRootUnitId);
    for (int i = 0; i < entry.entryCount(); ++i)
        list->appendString(UString128(entry.entries[static_cast<size_t>(i)]));
    return list;
}
} // namespace

FUnknown* Ondrel3Controller::createInstance(void* /*context*/)
{
    return static_cast<IEditController*>(new Ondrel3Controller());
}

tresult Ondrel3Controller::receiveText(const char8* text)
{
    if (text)
        std::fprintf(stderr, "[Brindor3Controller] received: %s\n", text);
    return kResultOk;
}

void Ondrel3Controller::registerParameters()
{
    addUnit(new Unit(UString128("Root"), kRootUnitId, kNoParentUnitId, kNoProgramListId));
    for (const Ondrel3Parameters::ParameterEntry& entry : Ondrel3Parameters::table()) {
        Parameter* parameter = parameters.addParameter(makeParameter(entry));
        if (parameter && entry.startValue != entry.defaultValue)
            parameter->setNormalized(entry.startValue);
    }
}

void Ondrel3Controller::makeEveryParameterAutomatable()
{
    for (const Ondrel3Parameters::ParameterEntry& entry : Ondrel3Parameters::table()) {
        if (entry.id < Ondrel3Parameters::kFirstRewrittenId)
            continue;
        if (Parameter* parameter = getParameterObject(entry.id))
            parameter->getInfo().flags = Ondrel3Parameters::flagsVisibleAndAutomatable(parameter->getInfo().flags);
    }
}

tresult PLUGIN_API Ondrel3Controller::initialize(FUnknown* context)
{
    const tresult result = EditControllerEx1::initialize(context);
    if (result != kResultOk)
        return result;
    editor = nullptr;
    hostName = Ondrel3Host::hostName(context);
    registerParameters();
    if (Ondrel3Host::isPresonus(hostName))
        makeEveryParameterAutomatable();
    editorRect = ViewRect(0, 0, Ondrel3EditorSize::kBaseWidth, Ondrel3EditorSize::kBaseHeight);
    if (const auto stored = Ondrel3Preferences::frameSize(Ondrel3Preferences::PreferencesStore().read()))
        editorRect = ViewRect(0, 0, stored->first, stored->second);
    editor = nullptr;
    return kResultOk;
}

tresult PLUGIN_API Ondrel3Controller::terminate() { return EditControllerEx1::terminate(); }

tresult PLUGIN_API Ondrel3Controller::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    const char* id = message->getMessageID();
    IAttributeList* attributes = message->getAttributes();
    int64 tail = 0;
    if (id && attributes && std::strcmp(id, Ondrel3Messages::kIntMessage) == 0 &&
        attributes->getInt(Ondrel3Messages::kTailChanged, tail) == kResultOk) {
        // VST 3 has no flag of its own for the tail: hosts read it again, with the latency, after this one.
        if (componentHandler)
            componentHandler->restartComponent(kLatencyChanged);
        return kResultOk;
    }
    // Messages not ours are declined here: the SDK's base handler would decode a text message's
    // UTF-16 and abort the host on a broken one, for text this plug-in never reads.
    if (!id || std::strcmp(id, Ondrel3Messages::kBinaryMessage) != 0 || !attributes)
        return kResultFalse;

    // Display messages are consumed whether or not an editor is open to show them.
    const void* data = nullptr;
    uint32 size = 0;
    const char* scopes[] = {Ondrel3Messages::kAudioData, Ondrel3Messages::kAudioData2};
    for (int32 channel = 0; channel < 2; ++channel) {
        if (attributes->getBinary(scopes[channel], data, size) == kResultOk) {
            if (editor && editor->isOpen() && data)
                editor->processOscilloscope(static_cast<const int8_t*>(data),
                                            static_cast<int32>(std::min<uint32>(size, kMaxScopeBytes)), channel);
            return kResultOk;
        }
    }
    if (attributes->getBinary(Ondrel3Messages::kUpdateSequencer, data, size) == kResultOk) {
        receiveSequencerUpdate(data, size);
        return kResultOk;
    }
    if (attributes->getBinary(Ondrel3Messages::kTimeBase, data, size) == kResultOk) {
        receiveTimeBase(data, size);
        return kResultOk;
    }
    return kResultFalse;
}

void Ondrel3Controller::receiveSequencerUpdate(const void* bytes, uint32 size)
{
    // A sequencer update starts from a fresh record and takes at most a record's worth of bytes; a
    // shorter payload leaves the rest as built.
    sequencerUpdate = ParamSequencerData {};
    if (bytes)
        std::memcpy(&sequencerUpdate, bytes, std::min<size_t>(size, sizeof(sequencerUpdate)));
    ++sequencerUpdates;
    if (editor && editor->isOpen())
        editor->updateStepSequencer(sequencerUpdate);
}

void Ondrel3Controller::receiveTimeBase(const void* bytes, uint32 size)
{
    TimeBaseRecord record;
    if (!bytes || size != sizeof(record))
        return;
    std::memcpy(&record, bytes, sizeof(record));
    // Only a usable rate and tempo replace the last ones.
    if (record.sampleRate > 0.0 && record.sampleRate <= 1.0e7 && record.tempo > 0.0 && record.tempo <= 1.0e4)
        timeBase = TimeBase {record.sampleRate, record.tempo};
}

void Ondrel3Controller::clearEditor(Ondrel3Editor* closingEditor)
{
    if (editor == closingEditor)
        editor = nullptr;
}

tresult Ondrel3Controller::setHiddenParamNormalized(int32 index, double value)
{
    return editor && editor->setHiddenParameter(index, value) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Ondrel3Controller::setComponentState(IBStream* state)
{
    // Ids without a parameter (45, 54) are ignored by the container; values are clamped to 0..1 there.
    return Ondrel3State::readParameterSlots(state, [this](ParamID id, double value) { setParamNormalized(id, value); });
}

tresult PLUGIN_API Ondrel3Controller::getState(IBStream* state)
{
    return Ondrel3State::writeControllerState(state, editorRect.getWidth(), editorRect.getHeight(),
                                              hiddenParameters.getParamValue(HiddenParameters::kViewSize));
}

tresult PLUGIN_API Ondrel3Controller::setState(IBStream* state)
{
    // A project reopens at its own editor size: the chunk's size and view-size setting come back,
    // when they are ones the editor can take; otherwise nothing changes.
    Ondrel3State::ControllerState stored;
    if (Ondrel3State::readControllerState(state, stored) != kResultOk ||
        !Ondrel3EditorSize::fits(stored.width, stored.height) ||
        !(stored.hiddenSetting0 >= 0.0 && stored.hiddenSetting0 <= 1.0))
        return kResultFalse;
    editorRect = ViewRect(0, 0, stored.width, stored.height);
    hiddenParameters.setParamValue(HiddenParameters::kViewSize, stored.hiddenSetting0);
    if (editor && editor->isOpen())
        editor->restoreRememberedSize();
    return kResultOk;
}

tresult Ondrel3Controller::loadPresetChunks(const std::vector<uint8_t>& component,
                                            const std::vector<uint8_t>& controllerChunk)
{
    // All or nothing: the parameters are read in full before any is applied, and the processor
    // hears of the preset only once they were.
    std::vector<std::pair<ParamID, double>> values;
    IPtr<MemoryStream> reading =
        owned(new MemoryStream(const_cast<uint8_t*>(component.data()), static_cast<TSize>(component.size())));
    if (component.empty() || Ondrel3State::readParameterSlots(reading, [&values](ParamID id, double value) {
                                 values.emplace_back(id, value);
                             }) != kResultOk)
        return kResultFalse;
    for (const auto& [id, value] : values)
        setParamNormalized(id, value);
    if (IPtr<IMessage> message = owned(allocateMessage())) {
        message->setMessageID(Ondrel3Messages::kLoadPreset);
        message->getAttributes()->setBinary(Ondrel3Messages::kLoadPreset, component.data(),
                                            static_cast<uint32>(component.size()));
        sendMessage(message);
    }
    if (!controllerChunk.empty()) {
        IPtr<MemoryStream> chunk = owned(
            new MemoryStream(const_cast<uint8_t*>(controllerChunk.data()), static_cast<TSize>(controllerChunk.size())));
        setState(chunk);
    }
    // The host's own view of the parameters (a generic editor, automation lanes) follows too.
    if (componentHandler)
        componentHandler->restartComponent(kParamValuesChanged);
    return kResultOk;
}

tresult PLUGIN_API Ondrel3Controller::setParamNormalized(ParamID tag, ParamValue value)
{
    if (value != value)
        return kResultFalse;
    return EditControllerEx1::setParamNormalized(tag, value);
}

IPlugView* PLUGIN_API Ondrel3Controller::createView(FIDString name)
{
    if (!name || std::strcmp(name, ViewType::kEditor) != 0)
        return nullptr;
    // The editor sizes itself from the remembered rectangle once it opens.
    ViewRect initial(0, 0, Ondrel3EditorSize::kBaseWidth, Ondrel3EditorSize::kBaseHeight);
    return new Ondrel3Editor(this, &initial);
}

tresult PLUGIN_API Ondrel3Controller::getMidiControllerAssignment(int32 /*busIndex*/, int16 /*channel*/,
                                                                  CtrlNumber /*midiControllerNumber*/, ParamID& /*id*/)
{
    return kResultFalse;
}

tresult PLUGIN_API Ondrel3Controller::onLiveMIDIControllerInput(int32 /*busIndex*/, int16 /*channel*/,
                                                                CtrlNumber /*midiCC*/)
{
    return kResultFalse;
}

} // namespace Vst
} // namespace Steinberg
