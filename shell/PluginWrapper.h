#pragma once
// The editor's only way to the edit controller: read and automate parameters, bracket edit
// gestures, send messages to the processor, keep the hidden settings and the remembered editor
// size. Without a controller every operation does nothing and reads give 0 or empty.
// Main thread only.
#include "pluginterfaces/base/ftypes.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace Steinberg {
namespace Vst {

class Ondrel3Controller;
class Ondrel3Editor;
class Parameter;

class PluginWrapper
{
public:
    explicit PluginWrapper(Ondrel3Controller* controller) : controller(controller) {}

    double getParameter(ParamID id) const;
    // Sets the controller's value and tells the host (performEdit) with the value the controller
    // took. False without a controller, for an id without a parameter, for NaN, or when the host
    // refuses the edit. Sends no gesture: see automate.
    bool setParameterAutomated(ParamID id, double value);
    // A whole programmatic edit as hosts expect it: begin, perform, end.
    bool automate(ParamID id, double value);
    // Edit gestures go to the host only for parameters it can automate.
    bool takesGestures(ParamID id) const;
    void beginEdit(ParamID id);
    void endEdit(ParamID id);
    Parameter* getParameterObject(ParamID id) const;

    std::string getHostName() const;

    // A "BinaryMessage" / "IntMessage" with one attribute named after the message; nothing
    // when no message can be allocated.
    void sendBinaryMessage(const char* name, const void* data, uint32 size);
    // extra: further integer attributes beside the one named after the message.
    void sendIntMessage(const char* name, int64 value, std::initializer_list<std::pair<const char*, int64>> extra = {});

    double getHiddenParameter(int32 index) const;
    // Stores the value and hands it to the open editor; false when the store refuses it.
    bool setHiddenParameter(int32 index, double value);

    ViewRect getEditorRect() const;
    void setEditorRect(const ViewRect& rect);
    void registerEditor(Ondrel3Editor* editor);
    // Forgets the editor only if it is the one registered (two views of one controller).
    void unregisterEditor(Ondrel3Editor* editor);

    Ondrel3Controller* getController() const { return controller; }

private:
    Ondrel3Controller* controller;
};

} // namespace Vst
} // namespace Steinberg
