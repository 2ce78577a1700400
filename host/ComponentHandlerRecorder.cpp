/*
 * Each callback appends one entry and answers kResultOk. Nothing checks that gestures are paired,
 * so a performEdit without a beginEdit is recorded just as it came.
 */
#include "host/ComponentHandlerRecorder.h"

namespace ondrel3::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

IMPLEMENT_FUNKNOWN_METHODS(ComponentHandlerRecorder, IComponentHandler, IComponentHandler::iid)

ComponentHandlerRecorder::ComponentHandlerRecorder() {FUNKNOWN_CTOR}

tresult PLUGIN_API ComponentHandlerRecorder::beginEdit(ParamID id)
{
    // Begin and End have no value of their own; 0.0 only fills the field.
    edits_.push_back({EditCall::Kind::Begin, id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::performEdit(ParamID id, ParamValue valueNormalized)
{
    edits_.push_back({EditCall::Kind::Perform, id, valueNormalized});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::endEdit(ParamID id)
{
    edits_.push_back({EditCall::Kind::End, id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::restartComponent(int32 flags)
{
    restarts_.push_back(flags);
    return kResultOk;
}

} // namespace ondrel3::host
