/*
 * Moves timers between the run loops a host offers, using the oldest one at a time. Adding the
 * first loop registers the timers already waiting, and removing the current one hands them to the
 * next. Timers attach on creation and detach on stop; when a registered timer detaches during a
 * callback, its removal is queued and carried out by a later call. The functions share one state
 * behind a single mutex.
 */
#include "sdk/runloopregistry.h"

#include "sdk/timer.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Steinberg {

namespace {

struct RegisteredLoop
{
    Linux::IRunLoop* runLoop;
    int count;
};

// A handler stopped inside its own callback: some hosts crash when a handler is unregistered from
// within its callback, so it is unregistered at the next safe point instead.
struct PendingRemoval
{
    // Each entry owns a reference to both objects, so they outlive the timer until flushPending
    // lets go of them.
    Linux::ITimerHandler* handler;
    Linux::IRunLoop* runLoop;
};

struct State
{
    // Recursive, since host calls are made with the lock held and may come back into the registry
    // on the same thread.
    std::recursive_mutex mutex;
    std::vector<RegisteredLoop> loops;
    std::vector<Timer*> timers;
    std::vector<PendingRemoval> pending;
    // Above zero while a handler is running. enterCallback and leaveCallback must stay paired, or
    // queued removals would wait for a forced flush.
    int callbackDepth = 0;
};

State& state()
{
    static State instance;
    return instance;
}

Linux::IRunLoop* currentLocked(State& s) { return s.loops.empty() ? nullptr : s.loops.front().runLoop; }

void unregisterNow(Linux::ITimerHandler* handler, Linux::IRunLoop* runLoop) { runLoop->unregisterTimer(handler); }

void flushPending(State& s, bool force = false)
{
    if (s.callbackDepth > 0 && !force)
        return;
    for (const PendingRemoval& removal : s.pending) {
        unregisterNow(removal.handler, removal.runLoop);
        removal.handler->release();
        removal.runLoop->release();
    }
    s.pending.clear();
}

std::vector<RegisteredLoop>::iterator findLoop(State& s, Linux::IRunLoop* runLoop)
{
    return std::find_if(s.loops.begin(), s.loops.end(),
                        [runLoop](const RegisteredLoop& r) { return r.runLoop == runLoop; });
}

void registerTimer(Linux::IRunLoop* runLoop, Linux::ITimerHandler* handler, uint32 interval,
                   Linux::IRunLoop*& registeredOn)
{
    // On refusal registeredOn keeps its value, null for an unregistered timer, so a later detach
    // has nothing to undo.
    if (runLoop->registerTimer(handler, interval) == kResultOk)
        registeredOn = runLoop;
}

} // namespace

void RunLoopRegistry::add(Linux::IRunLoop* runLoop)
{
    if (!runLoop)
        return;
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    flushPending(s);
    auto found = findLoop(s, runLoop);
    if (found != s.loops.end()) {
        ++found->count;
        return;
    }
    runLoop->addRef();
    s.loops.push_back({runLoop, 1});
    // A size of one means this loop has just become the current one; later loops wait in line
    // without timers.
    if (s.loops.size() == 1)
        for (Timer* timer : s.timers)
            registerTimer(runLoop, timer->handler, timer->intervalMilliseconds, timer->registeredOn);
}

void RunLoopRegistry::remove(Linux::IRunLoop* runLoop)
{
    if (!runLoop)
        return;
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    flushPending(s);
    auto found = findLoop(s, runLoop);
    // A loop added twice goes from 2 to 1 here and stays; the second remove reaches 0 and carries
    // on.
    if (found == s.loops.end() || --found->count > 0)
        return;
    // The loop is about to go away: nothing of ours may stay registered with it.
    flushPending(s, true);
    const bool wasCurrent = found == s.loops.begin();
    s.loops.erase(found);
    // With loops A and B added in that order, removing A moves the timers to B, while removing B
    // touches no timer.
    if (wasCurrent) {
        Linux::IRunLoop* next = currentLocked(s);
        for (Timer* timer : s.timers) {
            if (timer->registeredOn == runLoop) {
                unregisterNow(timer->handler, runLoop);
                timer->registeredOn = nullptr;
            }
            if (next)
                registerTimer(next, timer->handler, timer->intervalMilliseconds, timer->registeredOn);
        }
    }
    // Comes last because the unregistering above still calls the loop.
    runLoop->release();
}

Linux::IRunLoop* RunLoopRegistry::current()
{
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return currentLocked(s);
}

Linux::IRunLoop* RunLoopRegistry::addFromContext(FUnknown* context)
{
    if (!context)
        return nullptr;
    Linux::IRunLoop* runLoop = nullptr;
    if (context->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&runLoop)) != kResultOk || !runLoop)
        return nullptr;
    add(runLoop);
    runLoop->release(); // the registry holds its own reference now
    // A borrowed pointer, kept alive by the registry's reference until the matching remove.
    return runLoop;
}

void RunLoopRegistry::attachTimer(Timer* timer)
{
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    flushPending(s);
    s.timers.push_back(timer);
    if (Linux::IRunLoop* runLoop = currentLocked(s))
        registerTimer(runLoop, timer->handler, timer->intervalMilliseconds, timer->registeredOn);
}

void RunLoopRegistry::detachTimer(Timer* timer)
{
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.timers.erase(std::remove(s.timers.begin(), s.timers.end(), timer), s.timers.end());
    Linux::IRunLoop* runLoop = timer->registeredOn;
    timer->registeredOn = nullptr;
    if (!runLoop)
        return;
    if (s.callbackDepth > 0) {
        timer->handler->addRef();
        runLoop->addRef();
        s.pending.push_back({timer->handler, runLoop});
        return;
    }
    flushPending(s);
    unregisterNow(timer->handler, runLoop);
}

void RunLoopRegistry::releaseDeferred()
{
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    flushPending(s, true);
}

void RunLoopRegistry::enterCallback()
{
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    ++s.callbackDepth;
}

void RunLoopRegistry::leaveCallback()
{
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // No flush here: the host is still inside the handler's onTimer at this point, so queued
    // removals wait for a later call.
    --s.callbackDepth;
}

} // namespace Steinberg
