/*
 * Gives a plug-in the host's name and creates messages and attribute lists for it. Requests for a
 * run loop are passed to a separate object, if the context was given one.
 */
#include "host/HostContext.h"

#include "host/HostMessage.h"
#include "host/TextConversion.h"

namespace ondrel3::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

HostContext::HostContext(std::u16string name, RunLoop* runLoop)
    : name_(std::move(name)),
      runLoop_(runLoop) {FUNKNOWN_CTOR}

      IMPLEMENT_REFCOUNT(HostContext)

          tresult PLUGIN_API HostContext::queryInterface(const TUID iid, void** obj)
{
    // Each macro returns from the function on a match, so the order is a chain of cases. An
    // IRunLoop request is answered by the run loop object itself, not by this one.
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IHostApplication)
    QUERY_INTERFACE(iid, obj, IHostApplication::iid, IHostApplication)
    if (runLoop_ && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        return runLoop_->queryInterface(iid, obj);
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API HostContext::getName(String128 name)
{
    if (!name)
        return kInvalidArgument;
    copyToFixed(name_, reinterpret_cast<char16_t*>(name), 128);
    return kResultOk;
}

tresult PLUGIN_API HostContext::createInstance(TUID cid, TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    // Class and interface id must both match. The new object starts with one reference, which
    // passes to the caller.
    if (FUnknownPrivate::iidEqual(cid, IMessage::iid) && FUnknownPrivate::iidEqual(iid, IMessage::iid)) {
        *obj = static_cast<IMessage*>(new HostMessage);
        return kResultTrue;
    }
    if (FUnknownPrivate::iidEqual(cid, IAttributeList::iid) && FUnknownPrivate::iidEqual(iid, IAttributeList::iid)) {
        *obj = static_cast<IAttributeList*>(new HostAttributes);
        return kResultTrue;
    }
    return kResultFalse;
}

} // namespace ondrel3::host
