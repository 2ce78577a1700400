// A run loop for toolkit tests, driven by the test: advance(ms) fires the timers that fall due, in
// time order. Handlers may be removed (or destroyed) from inside their own callbacks.
#pragma once

#include "gui/x11/runloop.h"

#include <algorithm>
#include <cstdint>
#include <poll.h>
#include <vector>

namespace ondrel3::guitest {

class SteppedRunLoop : public VSTGUI::X11::IRunLoop
{
public:
	bool registerEventHandler (int fd, VSTGUI::X11::IEventHandler* handler) override
	{
		handlers.push_back ({fd, handler});
		return true;
	}
	bool unregisterEventHandler (VSTGUI::X11::IEventHandler* handler) override
	{
		return eraseIf (handlers, [handler] (const Handler& h) { return h.handler == handler; });
	}
	bool registerTimer (uint64_t intervalMs, VSTGUI::X11::ITimerHandler* handler) override
	{
		timers.push_back ({handler, intervalMs, now + intervalMs, serial++});
		return true;
	}
	bool unregisterTimer (VSTGUI::X11::ITimerHandler* handler) override
	{
		return eraseIf (timers, [handler] (const Timer& t) { return t.handler == handler; });
	}

	/** Fires every timer due up to now + ms; answers how many callbacks ran. */
	int advance (uint64_t ms)
	{
		const uint64_t until = now + ms;
		int fired = 0;
		while (Timer* next = nextDue (until))
		{
			now = next->due;
			next->due += next->interval;
			auto* handler = next->handler; // the callback may change the list
			handler->onTimer ();
			++fired;
		}
		now = until;
		return fired;
	}

	/** Calls the handlers whose descriptor is readable now. */
	int dispatchReadyEvents ()
	{
		auto ready = handlers;
		int called = 0;
		for (const auto& h : ready)
		{
			pollfd p {h.fd, POLLIN, 0};
			if (poll (&p, 1, 0) <= 0)
				continue;
			if (std::none_of (handlers.begin (), handlers.end (),
			                  [&] (const Handler& e) { return e.handler == h.handler; }))
				continue;
			h.handler->onEvent ();
			++called;
		}
		return called;
	}

	size_t timerCount () const { return timers.size (); }
	size_t handlerCount () const { return handlers.size (); }

private:
	struct Timer
	{
		VSTGUI::X11::ITimerHandler* handler;
		uint64_t interval;
		uint64_t due;
		uint64_t serial;
	};
	struct Handler
	{
		int fd;
		VSTGUI::X11::IEventHandler* handler;
	};

	template <typename T, typename Pred> static bool eraseIf (std::vector<T>& list, Pred pred)
	{
		auto it = std::remove_if (list.begin (), list.end (), pred);
		const bool found = it != list.end ();
		list.erase (it, list.end ());
		return found;
	}

	Timer* nextDue (uint64_t until)
	{
		Timer* best = nullptr;
		for (auto& t : timers)
			if (t.due <= until && (!best || t.due < best->due || (t.due == best->due && t.serial < best->serial)))
				best = &t;
		return best;
	}

	std::vector<Timer> timers;
	std::vector<Handler> handlers;
	uint64_t now {0};
	uint64_t serial {0};
};

} // namespace ondrel3::guitest
