/*
 * Passes the editor's requests on to the controller, each after a check that there is one. A value
 * edit reaches the controller first and the host second, and messages are allocated and sent
 * through the controller as well. The wrapper keeps nothing but the controller pointer, which it
 * does not own, so values, hidden settings and the editor size live on in the controller when the
 * wrapper goes.
 */
#include "shell/PluginWrapper.h"

#include "shell/MessageNames.h"
#include "shell/Ondrel3Controller.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {

double PluginWrapper::getParameter(ParamID id) const { return controller ? controller->getParamNormalized(id) : 0.0; }

// If the host refuses the edit, the result is false but the controller keeps the new value;
// nothing is rolled back.
bool PluginWrapper::setParameterAutomated(ParamID id, double value)
{
    // NaN is the one value that differs from itself, so this stops it before the controller or the
    // host sees it.
    if (!controller || value != value)
        return false;
    if (controller->setParamNormalized(id, value) == kResultFalse)
        return false;
    // The host hears the value the controller holds (clamped to 0..1), so both sides agree.
    return controller->performEdit(id, controller->getParamNormalized(id)) != kResultFalse;
}

bool PluginWrapper::automate(ParamID id, double value)
{
    // Checked before the gesture opens, so an unknown id sends the host nothing at all.
    if (!getParameterObject(id))
        return false;
    beginEdit(id);
    // The result is held back until endEdit has run, so a refused edit still closes its gesture.
    const bool sent = setParameterAutomated(id, value);
    endEdit(id);
    return sent;
}

bool PluginWrapper::takesGestures(ParamID id) const
{
    // Hosts record gestures only for what they can automate; the hidden read-only ids (tab, lane,
    // speed, steps) change without them.
    const Parameter* parameter = getParameterObject(id);
    return parameter && (parameter->getInfo().flags & ParameterInfo::kCanAutomate) != 0;
}

// Begin and end ask the same question about the id, so the host gets both calls or neither as long
// as the parameter's flags do not change in between.
void PluginWrapper::beginEdit(ParamID id)
{
    if (controller && takesGestures(id))
        controller->beginEdit(id);
}

void PluginWrapper::endEdit(ParamID id)
{
    if (controller && takesGestures(id))
        controller->endEdit(id);
}

// The controller keeps ownership of the parameter; callers must not release it.
Parameter* PluginWrapper::getParameterObject(ParamID id) const
{
    return controller ? controller->getParameterObject(id) : nullptr;
}

std::string PluginWrapper::getHostName() const { return controller ? controller->getHostName() : std::string(); }

void PluginWrapper::sendBinaryMessage(const char* name, const void* data, uint32 size)
{
    if (!controller || !name)
        return;
    // owned() takes over the reference that allocateMessage returns and releases it at the end of
    // the block, on top of covering a null result.
    if (IPtr<IMessage> message = owned(controller->allocateMessage())) {
        // The message ID tells only the kind of payload. The actual name is the attribute's key,
        // so the receiver has to look for the attribute to learn what was sent.
        message->setMessageID(Ondrel3Messages::kBinaryMessage);
        message->getAttributes()->setBinary(name, data, size);
        controller->sendMessage(message);
    }
}

void PluginWrapper::sendIntMessage(const char* name, int64 value,
                                   std::initializer_list<std::pair<const char*, int64>> extra)
{
    if (!controller || !name)
        return;
    if (IPtr<IMessage> message = owned(controller->allocateMessage())) {
        message->setMessageID(Ondrel3Messages::kIntMessage);
        message->getAttributes()->setInt(name, value);
        for (const auto& [attribute, number] : extra)
            message->getAttributes()->setInt(attribute, number);
        controller->sendMessage(message);
    }
}

double PluginWrapper::getHiddenParameter(int32 index) const
{
    return controller ? controller->getHiddenParameters().getParamValue(index) : 0.0;
}

bool PluginWrapper::setHiddenParameter(int32 index, double value)
{
    if (!controller || !controller->getHiddenParameters().setParamValue(index, value))
        return false;
    // The result is ignored on purpose of the contract: true means the value was stored, even when
    // no open editor took it.
    controller->setHiddenParamNormalized(index, value);
    return true;
}

ViewRect PluginWrapper::getEditorRect() const { return controller ? controller->getEditorRect() : ViewRect(); }

void PluginWrapper::setEditorRect(const ViewRect& rect)
{
    if (controller)
        controller->setEditorRect(rect);
}

void PluginWrapper::registerEditor(Ondrel3Editor* editor)
{
    if (controller)
        controller->setEditor(editor);
}

void PluginWrapper::unregisterEditor(Ondrel3Editor* editor)
{
    if (controller)
        controller->clearEditor(editor);
}

} // namespace Vst
} // namespace Steinberg
