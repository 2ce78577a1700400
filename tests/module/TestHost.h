#pragma once
// Small stand-ins for what a host hands a plug-in: a run loop whose timers a test steps by hand, and a
// host context with a chosen name that allocates messages and may offer that run loop.
#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace TestHost {

using namespace Steinberg;

class FakeRunLoop : public Linux::IRunLoop
{
public:
    struct Registration
    {
        Linux::ITimerHandler* handler;
        Linux::TimerInterval interval;
    };

    ~FakeRunLoop()
    {
        for (Registration& r : timers)
            r.handler->release();
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler*, Linux::FileDescriptor) override { return kResultOk; }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler*) override { return kResultOk; }

    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        if (!handler)
            return kInvalidArgument;
        handler->addRef();
        timers.push_back({handler, ms});
        return kResultOk;
    }

    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        if (handler == runningHandler)
            ++unregisteredInsideOwnCallback;
        auto found = std::find_if(timers.begin(), timers.end(),
                                  [handler](const Registration& r) { return r.handler == handler; });
        if (found == timers.end())
            return kInvalidArgument;
        found->handler->release();
        timers.erase(found);
        return kResultOk;
    }

    // One period of every registered timer, as a host's loop would run them.
    void tick()
    {
        std::vector<Linux::ITimerHandler*> due;
        for (Registration& r : timers) {
            r.handler->addRef();
            due.push_back(r.handler);
        }
        for (Linux::ITimerHandler* handler : due) {
            runningHandler = handler;
            handler->onTimer();
            runningHandler = nullptr;
            handler->release();
        }
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
            addRef();
            *obj = static_cast<Linux::IRunLoop*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++refCount; }
    uint32 PLUGIN_API release() override { return --refCount; }  // owned by the test

    std::vector<Registration> timers;
    int unregisteredInsideOwnCallback = 0;
    std::atomic<uint32> refCount {1};

private:
    Linux::ITimerHandler* runningHandler = nullptr;
};

// A host context with a name of the test's choosing; offers `runLoop` when one is given.
class HostContext : public Vst::HostApplication
{
public:
    explicit HostContext(std::string name, FakeRunLoop* runLoop = nullptr)
    : name(std::move(name)), runLoop(runLoop)
    {
    }

    tresult PLUGIN_API getName(Vst::String128 out) override
    {
        UString(out, 128).fromAscii(name.c_str());
        return kResultOk;
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (runLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
            return runLoop->queryInterface(iid, obj);
        return Vst::HostApplication::queryInterface(iid, obj);
    }

private:
    std::string name;
    FakeRunLoop* runLoop;
};

} // namespace TestHost
