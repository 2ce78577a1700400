/*
 * Passes a message to the destination after logging a copy. connect and disconnect only check for
 * null and store nothing, because the destination is fixed by the constructor.
 */
#include "host/ConnectionProxy.h"

namespace ondrel3::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

IMPLEMENT_FUNKNOWN_METHODS(ConnectionProxy, IConnectionPoint, IConnectionPoint::iid)

ConnectionProxy::ConnectionProxy(IConnectionPoint* destination, MessageLog* log)
    : destination_(destination),
      log_(log) {FUNKNOWN_CTOR}

      tresult PLUGIN_API ConnectionProxy::connect(IConnectionPoint * other)
{
    return other ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API ConnectionProxy::disconnect(IConnectionPoint* other) { return other ? kResultOk : kInvalidArgument; }

tresult PLUGIN_API ConnectionProxy::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    // Checked before logging, so a message refused after cut() leaves no entry.
    if (!destination_)
        return kResultFalse;
    if (log_) {
        RecordedMessage copy;
        copy.id = message->getMessageID() ? message->getMessageID() : "";
        // Only a HostMessage gives access to its attribute map; another IMessage implementation is
        // logged with its id alone.
        if (auto ours = dynamic_cast<HostMessage*>(message))
            copy.attributes = ours->attributes().values();
        log_->add(std::move(copy));
    }
    return destination_->notify(message);
}

} // namespace ondrel3::host
