#pragma once
// Tells the open editor about every change of a controller parameter, whatever made it (host
// automation, a state or preset load, the editor's own edits coming back). The editor attaches
// it as a dependent of each parameter object while it is open.
#include "base/source/fobject.h"

namespace Steinberg {
namespace Vst {

class Ondrel3Editor;

class ParameterListener : public FObject
{
public:
    void setEditor(Ondrel3Editor* newEditor) { editor = newEditor; }
    Ondrel3Editor* getEditor() const { return editor; }

    void PLUGIN_API update(FUnknown* changedUnknown, int32 message) override;

private:
    Ondrel3Editor* editor = nullptr;
};

} // namespace Vst
} // namespace Steinberg
