#pragma once
// A periodic main-thread callback on the host's run loop (see RunLoopRegistry). While no run loop is
// known the timer simply does not tick; it starts as soon as one is registered.
#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugview.h"

namespace Steinberg {

class Timer;

class ITimerCallback
{
public:
    virtual ~ITimerCallback() = default;
    virtual void onTimer(Timer* timer) = 0;
};

class Timer : public FObject
{
public:
    // Created running, with one reference owned by the caller; stop() before the last release.
    static Timer* create(ITimerCallback* callback, uint32 intervalMilliseconds);

    void stop();
    bool isStopped() const { return callback == nullptr; }
    uint32 interval() const { return intervalMilliseconds; }

    OBJ_METHODS(Timer, FObject)

private:
    friend class RunLoopRegistry;
    friend class TimerHandler;

    Timer(ITimerCallback* callback, uint32 intervalMilliseconds);
    ~Timer() override;
    void fire();

    ITimerCallback* callback;
    uint32 intervalMilliseconds;
    // The object the run loop calls; reference-counted on its own, so a host that still holds it after
    // the timer is gone calls a harmless no-op.
    Linux::ITimerHandler* handler;
    Linux::IRunLoop* registeredOn = nullptr;
};

} // namespace Steinberg
