#include "host/PlugFrame.h"

namespace ondrel3::host {

using namespace Steinberg;

PlugFrame::PlugFrame(RunLoop* runLoop)
    : runLoop_(runLoop) {FUNKNOWN_CTOR}

      IMPLEMENT_REFCOUNT(PlugFrame)

          tresult PLUGIN_API PlugFrame::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IPlugFrame)
    QUERY_INTERFACE(iid, obj, IPlugFrame::iid, IPlugFrame)
    if (runLoop_ && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        return runLoop_->queryInterface(iid, obj);
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API PlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    requests_.push_back(*newSize);
    if (!acceptsResize_)
        return kResultFalse;
    // A view that asks again from inside onSize would recurse without end; answer such a request only once.
    if (inResize_)
        return kResultTrue;
    inResize_ = true;
    view->onSize(newSize);
    inResize_ = false;
    return kResultTrue;
}

} // namespace ondrel3::host
