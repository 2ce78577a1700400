#pragma once
// Stands between processor and controller as hosts do: each side is connected to a proxy that forwards to the
// other side. The proxy records a copy of every message it forwards.

#include "host/MessageLog.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstmessage.h"

namespace ondrel3::host {

class ConnectionProxy : public Steinberg::Vst::IConnectionPoint
{
public:
    // `destination` receives what the connected side sends; `log` (may be null) records it.
    ConnectionProxy(Steinberg::Vst::IConnectionPoint* destination, MessageLog* log);
    virtual ~ConnectionProxy() = default;

    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;

    // Stops forwarding; later messages are refused.
    void cut() { destination_ = nullptr; }

    DECLARE_FUNKNOWN_METHODS

private:
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> destination_;
    MessageLog* log_;
};

} // namespace ondrel3::host
