/*
 * Keeps timers on a simulated clock that advance moves forward, and looks at file descriptors when
 * dispatchReadyEvents is called, so callbacks run inside those two calls on the caller's thread.
 * Both allow a callback to register or unregister handlers while they are working.
 */
#include "host/RunLoop.h"

#include <algorithm>
#include <poll.h>

namespace ondrel3::host {

using namespace Steinberg;
using namespace Steinberg::Linux;

IMPLEMENT_FUNKNOWN_METHODS(RunLoop, IRunLoop, IRunLoop::iid)

RunLoop::RunLoop() {FUNKNOWN_CTOR}

tresult PLUGIN_API RunLoop::registerEventHandler(IEventHandler* handler, FileDescriptor fd)
{
    if (!handler || fd < 0)
        return kInvalidArgument;
    handlers_.push_back({handler, fd});
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(IEventHandler* handler)
{
    auto before = handlers_.size();
    // A handler may be registered for several descriptors; all its entries go at once.
    std::erase_if(handlers_, [&](const EventHandler& h) { return h.handler.get() == handler; });
    return handlers_.size() < before ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API RunLoop::registerTimer(ITimerHandler* handler, TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    // The first firing is one full interval from the current simulated time. The serial records
    // registration order for breaking ties.
    timers_.push_back({handler, milliseconds, now_ + milliseconds, serial_++});
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::unregisterTimer(ITimerHandler* handler)
{
    auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer& t) { return t.handler.get() == handler; });
    return timers_.size() < before ? kResultTrue : kResultFalse;
}

// Picks the earliest timer due at or before until, the one registered first on a tie, or null when
// none is due.
RunLoop::Timer* RunLoop::nextDue(uint64_t until)
{
    Timer* next = nullptr;
    for (auto& timer : timers_)
        if (timer.due <= until &&
            (!next || timer.due < next->due || (timer.due == next->due && timer.serial < next->serial)))
            next = &timer;
    return next;
}

// With one 30 ms timer set at 0, advance(100) fires it at 30, 60 and 90, returns 3 and leaves the
// clock at 100 with the next firing at 120.
int RunLoop::advance(uint64_t milliseconds)
{
    const uint64_t target = now_ + milliseconds;
    int fired = 0;
    while (Timer* timer = nextDue(target)) {
        // The clock stands at the due time during the callback, so a timer registered there counts
        // from that moment.
        now_ = timer->due;
        // Rescheduled before the callback, because onTimer may change timers_ and leave this
        // pointer dangling.
        timer->due += timer->interval;
        // Holding a reference keeps a handler alive that unregisters (and so releases) itself in onTimer.
        IPtr<ITimerHandler> handler = timer->handler;
        handler->onTimer();
        ++fired;
    }
    now_ = target;
    return fired;
}

int RunLoop::dispatchReadyEvents()
{
    // Ready handlers are copied first, since callbacks may alter handlers_ during the loop.
    std::vector<EventHandler> ready;
    for (const auto& h : handlers_) {
        pollfd p {h.fd, POLLIN, 0};
        // The zero timeout makes poll return at once. A hang-up counts as ready, so a handler
        // learns that the other end has closed.
        if (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP)))
            ready.push_back(h);
    }
    int called = 0;
    for (auto& h : ready) {
        // An earlier callback may have unregistered this handler.
        bool registered = std::any_of(handlers_.begin(), handlers_.end(),
                                      [&](const EventHandler& e) { return e.handler == h.handler; });
        if (!registered)
            continue;
        h.handler->onFDIsSet(h.fd);
        ++called;
    }
    return called;
}

std::vector<uint64_t> RunLoop::timerIntervals() const
{
    std::vector<uint64_t> intervals;
    for (const auto& timer : timers_)
        intervals.push_back(timer.interval);
    return intervals;
}

} // namespace ondrel3::host
