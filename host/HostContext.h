#pragma once
// The host context given to initialize: a host name (hosts are told apart by it) and the factory for messages and
// attribute lists. It can also offer the host's run loop, as some hosts do.

#include "host/RunLoop.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <string>

namespace ondrel3::host {

class HostContext : public Steinberg::Vst::IHostApplication
{
public:
    // `runLoop` may be null: such a context offers no IRunLoop.
    HostContext(std::u16string name, RunLoop* runLoop);
    virtual ~HostContext() = default;

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;

    DECLARE_FUNKNOWN_METHODS

private:
    std::u16string name_;
    Steinberg::IPtr<RunLoop> runLoop_;
};

} // namespace ondrel3::host
