#pragma once
// Linux plug-ins have no main loop of their own: every run loop a host offers (through a host context
// from initialize on, or through an open editor's IPlugFrame) is registered here, and the module's
// timers tick on the current one. Main thread only.
#include "pluginterfaces/gui/iplugview.h"

namespace Steinberg {

class Timer;

class RunLoopRegistry
{
public:
    // The same run loop may be added several times (by several instances); each add needs one remove.
    static void add(Linux::IRunLoop* runLoop);
    static void remove(Linux::IRunLoop* runLoop);
    // The run loop timers tick on: the oldest one still registered, or none.
    static Linux::IRunLoop* current();

    // Adds the run loop that `context` offers, if any; answers what it added (to be removed later).
    static Linux::IRunLoop* addFromContext(FUnknown* context);

    // Unregisters handlers whose unregistration was put off because they stopped inside their own
    // callback. The module calls it before it is unloaded: no host may keep calling into unloaded code.
    static void releaseDeferred();

private:
    friend class Timer;
    friend class TimerHandler;
    static void attachTimer(Timer* timer);
    static void detachTimer(Timer* timer);
    static void enterCallback();
    static void leaveCallback();
};

} // namespace Steinberg
