/*
 * Delivers periodic callbacks through a separate handler object that the run loop calls in the
 * timer's place. A tick runs from the handler's onTimer to Timer::fire and on to the client's
 * callback, bracketed by the registry's callback depth. Stopping cuts both links, timer to
 * callback and handler to timer, before detaching, so a tick that still arrives does nothing.
 */
#include "sdk/timer.h"

#include "sdk/runloopregistry.h"

#include <atomic>

namespace Steinberg {

// What the host's run loop holds and calls. It forwards to its timer until the timer stops.
class TimerHandler : public Linux::ITimerHandler
{
public:
    explicit TimerHandler(Timer* owner) : owner(owner) {}
    virtual ~TimerHandler() = default;

    void PLUGIN_API onTimer() override
    {
        if (!owner)
            return;
        RunLoopRegistry::enterCallback();
        // A stop at this depth queues a reference to a registered handler, so the handler outlives
        // a timer deleted in here.
        owner->fire();
        RunLoopRegistry::leaveCallback();
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (!obj)
            return kInvalidArgument;
        if (FUnknownPrivate::iidEqual(iid, Linux::ITimerHandler::iid) ||
            FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
            addRef();
            *obj = static_cast<Linux::ITimerHandler*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++refCount; }
    uint32 PLUGIN_API release() override
    {
        const uint32 remaining = --refCount;
        if (remaining == 0)
            delete this;
        return remaining;
    }

    Timer* owner;

private:
    std::atomic<uint32> refCount {1};
};

Timer* Timer::create(ITimerCallback* callback, uint32 intervalMilliseconds)
{
    if (!callback || intervalMilliseconds == 0)
        return nullptr;
    auto* timer = new Timer(callback, intervalMilliseconds);
    // Attached after construction, because the registry may register the handler at once.
    RunLoopRegistry::attachTimer(timer);
    return timer;
}

Timer::Timer(ITimerCallback* callback, uint32 intervalMilliseconds)
    : callback(callback), intervalMilliseconds(intervalMilliseconds), handler(new TimerHandler(this))
{}

Timer::~Timer()
{
    stop();
    // Gives up the reference the handler was born with; the run loop or the pending queue may hold
    // others.
    handler->release();
}

void Timer::stop()
{
    // A null callback marks the timer as stopped, so the destructor's call after an explicit stop
    // returns here.
    if (!callback)
        return;
    callback = nullptr;
    static_cast<TimerHandler*>(handler)->owner = nullptr;
    RunLoopRegistry::detachTimer(this);
}

void Timer::fire()
{
    if (!callback)
        return;
    // The callback may stop and release its timer; keep it alive until the call returns.
    IPtr<Timer> keepAlive(this);
    callback->onTimer(this);
}

} // namespace Steinberg
