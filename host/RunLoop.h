#pragma once
// The host's Linux run loop, driven by the test or tool instead of a clock: advance(10) fires every timer that falls
// due within the next 10 ms, in time order, and nothing else. Handlers may unregister themselves (or others) inside
// their own callback.

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <cstdint>
#include <vector>

namespace ondrel3::host {

class RunLoop : public Steinberg::Linux::IRunLoop
{
public:
    RunLoop();
    virtual ~RunLoop() = default;

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // Moves the loop's clock forward, firing due timers; returns how many callbacks ran.
    int advance(uint64_t milliseconds);
    // Calls the handlers whose descriptor is readable now (without waiting); returns how many ran.
    int dispatchReadyEvents();

    uint64_t now() const { return now_; }
    size_t timerCount() const { return timers_.size(); }
    size_t eventHandlerCount() const { return handlers_.size(); }
    std::vector<uint64_t> timerIntervals() const;

    DECLARE_FUNKNOWN_METHODS

private:
    struct Timer
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        uint64_t interval;
        uint64_t due;
        uint64_t serial; // breaks ties between timers due at the same time: older first
    };
    struct EventHandler
    {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        Steinberg::Linux::FileDescriptor fd;
    };

    Timer* nextDue(uint64_t until);

    std::vector<Timer> timers_;
    std::vector<EventHandler> handlers_;
    uint64_t now_ = 0;
    uint64_t serial_ = 0;
};

} // namespace ondrel3::host
