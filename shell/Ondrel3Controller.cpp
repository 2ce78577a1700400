#include "shell/Ondrel3Controller.h"

#include "shell/HostDetection.h"
#include "shell/MessageNames.h"
#include "shell/ParameterTable.h"
#include "shell/StateFormat.h"

#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {
constexpr int32 kEditorWidth = 600;
constexpr int32 kEditorHeight = 430;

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
    // The user's stored frame size replaces this once the preferences store exists.
    editorRect = ViewRect(0, 0, kEditorWidth, kEditorHeight);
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
    if (!id || std::strcmp(id, Ondrel3Messages::kBinaryMessage) != 0 || !attributes)
        return EditControllerEx1::notify(message);

    // A sequencer update starts from a fresh record and takes at most a record's worth of bytes; a
    // shorter payload leaves the rest as built.
    const void* sequencerBytes = nullptr;
    uint32 sequencerSize = 0;
    if (attributes->getBinary(Ondrel3Messages::kUpdateSequencer, sequencerBytes, sequencerSize) == kResultOk) {
        sequencerUpdate = ParamSequencerData {};
        if (sequencerBytes)
            std::memcpy(&sequencerUpdate, sequencerBytes, std::min<size_t>(sequencerSize, sizeof(sequencerUpdate)));
        ++sequencerUpdates;
    }

    // Display messages are consumed whether or not an editor is open to show them.
    const char* displayMessages[] = {Ondrel3Messages::kAudioData, Ondrel3Messages::kAudioData2,
                                     Ondrel3Messages::kUpdateSequencer};
    for (const char* name : displayMessages) {
        const void* data = nullptr;
        uint32 size = 0;
        if (attributes->getBinary(name, data, size) == kResultOk)
            return kResultOk;
    }
    return EditControllerEx1::notify(message);
}

tresult PLUGIN_API Ondrel3Controller::setComponentState(IBStream* state)
{
    // Ids without a parameter (45, 54) are ignored by the container; values are clamped to 0..1 there.
    return Ondrel3State::readParameterSlots(
        state, [this](ParamID id, double value) { setParamNormalized(id, value); });
}

tresult PLUGIN_API Ondrel3Controller::getState(IBStream* state)
{
    // The view-size setting (hidden setting 0) arrives with the editor; until then it is 0.
    return Ondrel3State::writeControllerState(state, editorRect.getWidth(), editorRect.getHeight(), 0.0);
}

tresult PLUGIN_API Ondrel3Controller::setState(IBStream* /*state*/)
{
    // The controller's chunk is stored by hosts but deliberately never applied.
    return kResultFalse;
}

IPlugView* PLUGIN_API Ondrel3Controller::createView(FIDString /*name*/)
{
    // No editor is built yet: hosts then offer their generic parameter view.
    return nullptr;
}

tresult PLUGIN_API Ondrel3Controller::getMidiControllerAssignment(int32 /*busIndex*/, int16 /*channel*/,
                                                                  CtrlNumber /*midiControllerNumber*/,
                                                                  ParamID& /*id*/)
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
