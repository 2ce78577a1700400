#include "gui/vst3/hostrunloop.h"

#include "base/source/fobject.h"

#include <algorithm>

namespace Steinberg::Vst {

/** What the host calls: one object serving as event handler or timer handler. */
class HostRunLoop::StandIn : public FObject, public Linux::IEventHandler, public Linux::ITimerHandler
{
public:
	StandIn (HostRunLoop* owner, VSTGUI::X11::IEventHandler* event, VSTGUI::X11::ITimerHandler* timer)
	: owner (owner),
	  event (event),
	  timer (timer),
	  eventKind (event != nullptr)
	{}

	void PLUGIN_API onFDIsSet (Linux::FileDescriptor) override { call (); }
	void PLUGIN_API onTimer () override { call (); }

	void disarm ()
	{
		owner = nullptr;
		event = nullptr;
		timer = nullptr;
	}
	// Kept apart from the pointers because disarm clears them, while the host must still be told
	// which kind to unregister.
	bool isEvent () const { return eventKind; }
	bool serves (const void* handler) const { return handler && (handler == event || handler == timer); }

	OBJ_METHODS (StandIn, FObject)
	DEFINE_INTERFACES
	DEF_INTERFACE (Linux::IEventHandler)
	DEF_INTERFACE (Linux::ITimerHandler)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)

private:
	void call ()
	{
		if (!owner)
			return; // removed already: a late call does nothing
		// The handler may unregister itself or drop the last outside reference to the loop, so
		// both objects are held until leaveCallback has finished.
		IPtr<StandIn> keepAlive (this);
		VSTGUI::SharedPointer<HostRunLoop> keepLoop (owner);
		keepLoop->enterCallback ();
		if (event)
			event->onEvent ();
		else if (timer)
			timer->onTimer ();
		keepLoop->leaveCallback ();
	}

	HostRunLoop* owner;
	VSTGUI::X11::IEventHandler* event;
	VSTGUI::X11::ITimerHandler* timer;
	const bool eventKind;
};

HostRunLoop::HostRunLoop (Linux::IRunLoop* hostRunLoop) : hostRunLoop (hostRunLoop)
{
	if (hostRunLoop)
		hostRunLoop->addRef ();
}

HostRunLoop::~HostRunLoop ()
{
	// Each pass removes one entry from registered, which ends the loop. The host's loop is
	// released last because these removals and the queued ones still call it.
	while (!registered.empty ())
		unregisterStandIn (registered.back ());
	callbackDepth = 0;
	leaveCallback ();
	if (hostRunLoop)
		hostRunLoop->release ();
}

bool HostRunLoop::registerEventHandler (int fd, VSTGUI::X11::IEventHandler* handler)
{
	if (!hostRunLoop || !handler)
		return false;
	auto* standIn = new StandIn (this, handler, nullptr);
	if (hostRunLoop->registerEventHandler (standIn, fd) != kResultTrue)
	{
		// The reference from new belongs to registered; when the host refuses, nothing else will
		// drop it.
		standIn->release ();
		return false;
	}
	registered.push_back (standIn);
	return true;
}

bool HostRunLoop::registerTimer (uint64_t intervalMs, VSTGUI::X11::ITimerHandler* handler)
{
	if (!hostRunLoop || !handler)
		return false;
	auto* standIn = new StandIn (this, nullptr, handler);
	if (hostRunLoop->registerTimer (standIn, intervalMs) != kResultTrue)
	{
		standIn->release ();
		return false;
	}
	registered.push_back (standIn);
	return true;
}

bool HostRunLoop::unregisterEventHandler (VSTGUI::X11::IEventHandler* handler)
{
	// Finds the earliest match only, so a handler registered for two descriptors needs two calls
	// to be removed fully.
	auto it = std::find_if (registered.begin (), registered.end (),
	                        [handler] (StandIn* s) { return s->isEvent () && s->serves (handler); });
	return it != registered.end () && unregisterStandIn (*it);
}

bool HostRunLoop::unregisterTimer (VSTGUI::X11::ITimerHandler* handler)
{
	auto it = std::find_if (registered.begin (), registered.end (),
	                        [handler] (StandIn* s) { return !s->isEvent () && s->serves (handler); });
	return it != registered.end () && unregisterStandIn (*it);
}

bool HostRunLoop::unregisterStandIn (StandIn* standIn)
{
	registered.erase (std::find (registered.begin (), registered.end (), standIn));
	const bool isEvent = standIn->isEvent ();
	standIn->disarm ();
	if (callbackDepth > 0)
	{
		pendingRemoval.push_back (standIn);
		return true;
	}
	if (isEvent)
		hostRunLoop->unregisterEventHandler (standIn);
	else
		hostRunLoop->unregisterTimer (standIn);
	standIn->release ();
	return true;
}

void HostRunLoop::leaveCallback ()
{
	// With nested callbacks, depth 2 drops to 1 and returns; 1 drops to 0 and goes on. The
	// destructor enters with 0 and goes straight to the queue.
	if (callbackDepth > 0 && --callbackDepth > 0)
		return;
	// The host is told only now, outside every callback.
	auto pending = std::move (pendingRemoval);
	// Works on a list moved out of the member, so an entry queued meanwhile cannot disturb the
	// iteration.
	for (StandIn* standIn : pending)
	{
		if (standIn->isEvent ())
			hostRunLoop->unregisterEventHandler (standIn);
		else
			hostRunLoop->unregisterTimer (standIn);
		standIn->release ();
	}
}

} // namespace Steinberg::Vst
