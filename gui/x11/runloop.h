// The main-thread run loop the X11 layer runs on: file descriptor handlers and timers. A Linux
// plug-in has no loop of its own; the editor binding adapts the host's run loop to this.
#pragma once

#include "gui/cbaseobject.h"
#include "gui/platformframe.h"

#include <cstdint>

namespace VSTGUI::X11 {

class IEventHandler
{
public:
	virtual ~IEventHandler () = default;
	/** The registered file descriptor is readable. */
	virtual void onEvent () = 0;
};

class ITimerHandler
{
public:
	virtual ~ITimerHandler () = default;
	virtual void onTimer () = 0;
};

/** Implementations must allow a handler to be unregistered from inside its own callback. */
class IRunLoop : public ReferenceCounted
{
public:
	virtual bool registerEventHandler (int fd, IEventHandler* handler) = 0;
	virtual bool unregisterEventHandler (IEventHandler* handler) = 0;
	virtual bool registerTimer (uint64_t intervalMs, ITimerHandler* handler) = 0;
	virtual bool unregisterTimer (ITimerHandler* handler) = 0;
};

struct FrameConfig : public IPlatformFrameConfig
{
	SharedPointer<IRunLoop> runLoop;
};

/** The run loop used by frames and timers created without one of their own. init and exit nest:
    the first init sets it, the matching last exit clears it. */
class RunLoop
{
public:
	static void init (const SharedPointer<IRunLoop>& runLoop);
	static void exit ();
	static const SharedPointer<IRunLoop>& get ();
};

} // namespace VSTGUI::X11
