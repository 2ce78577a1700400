#pragma once
// The edit controller: owns the parameter set, routes the processor's display messages to the editor
// while one is open, and answers MIDI mapping and learning with "nothing mapped".
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstmidilearn.h"

#include "sequencer/ParamSequencerData.h"
#include "shell/HiddenParameters.h"
#include "shell/TimeBase.h"

#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {

class Ondrel3Editor;

class Ondrel3Controller : public EditControllerEx1, public IMidiMapping, public IMidiLearn
{
public:
    Ondrel3Controller() = default;

    static FUnknown* createInstance(void* context);

    tresult receiveText(const char8* text) override;
    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;
    tresult PLUGIN_API notify(IMessage* message) override;
    tresult PLUGIN_API setComponentState(IBStream* state) override;
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;
    // "editor" gives a new Ondrel3Editor; any other name, or none, nothing.
    IPlugView* PLUGIN_API createView(FIDString name) override;
    // As the SDK's, but a value that is not a number changes nothing (kResultFalse), as the processor
    // refuses it too.
    tresult PLUGIN_API setParamNormalized(ParamID tag, ParamValue value) override;

    //--- IMidiMapping
    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                                   ParamID& id) override;
    //--- IMidiLearn
    tresult PLUGIN_API onLiveMIDIControllerInput(int32 busIndex, int16 channel, CtrlNumber midiCC) override;

    const std::string& getHostName() const { return hostName; }
    const ViewRect& getEditorRect() const { return editorRect; }
    void setEditorRect(const ViewRect& rect) { editorRect = rect; }
    // The last "UpdateSequencer" record received (what an open editor is handed), and how many
    // sequencer updates arrived.
    const ParamSequencerData& lastSequencerUpdate() const { return sequencerUpdate; }
    int32 sequencerUpdateCount() const { return sequencerUpdates; }
    void setEditor(Ondrel3Editor* openEditor) { editor = openEditor; }
    // Forgets the editor only if it is the one registered: a second view may have registered since.
    void clearEditor(Ondrel3Editor* closingEditor);
    Ondrel3Editor* getEditor() const { return editor; }

    HiddenParameters& getHiddenParameters() { return hiddenParameters; }
    const HiddenParameters& getHiddenParameters() const { return hiddenParameters; }
    // Hands a stored hidden setting to the open editor: kResultOk when it took it.
    tresult setHiddenParamNormalized(int32 index, double value);
    // A dropped preset's chunks: the parameters (all read before any is applied), then the processor
    // ("LoadPreset" with the component chunk), then the controller chunk. kResultFalse, with nothing
    // changed, when the component chunk does not read.
    tresult loadPresetChunks(const std::vector<uint8_t>& component, const std::vector<uint8_t>& controllerChunk);
    // The host's rate and tempo as the processor last reported them.
    const TimeBase& getTimeBase() const { return timeBase; }

    OBJ_METHODS(Ondrel3Controller, EditControllerEx1)
    DEFINE_INTERFACES
    DEF_INTERFACE(IMidiMapping)
    DEF_INTERFACE(IMidiLearn)
    END_DEFINE_INTERFACES(EditControllerEx1)
    REFCOUNT_METHODS(EditControllerEx1)

private:
    void registerParameters();
    void makeEveryParameterAutomatable();
    void receiveSequencerUpdate(const void* bytes, uint32 size);
    void receiveTimeBase(const void* bytes, uint32 size);

    Ondrel3Editor* editor = nullptr; // set by the editor while it is open
    ViewRect editorRect {0, 0, 0, 0};
    HiddenParameters hiddenParameters;
    TimeBase timeBase;
    ParamSequencerData sequencerUpdate;
    int32 sequencerUpdates = 0;
    std::string hostName;
};

} // namespace Vst
} // namespace Steinberg
