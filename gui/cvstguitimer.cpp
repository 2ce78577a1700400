/*
 * Connects a timer object to the X11 run loop. Starting registers a small handler with the current
 * loop, whose ticks pass through fire to the callback or, without one, to the target's notify.
 * Stopping undoes the registration, and the destructor stops too.
 */
#include "gui/cvstguitimer.h"

namespace VSTGUI {

const IdStringPtr CVSTGUITimer::kMsgTimer = "timer fired";

struct CVSTGUITimer::Handler : public X11::ITimerHandler
{
	explicit Handler (CVSTGUITimer& timer) : timer (timer) {}
	void onTimer () override { timer.fire (); }
	CVSTGUITimer& timer;
};

CVSTGUITimer::CVSTGUITimer (CBaseObject* timerObject, uint32_t fireTime, bool doStart)
: fireTime (fireTime),
  target (timerObject),
  handler (std::make_unique<Handler> (*this))
{
	if (doStart)
		start ();
}

CVSTGUITimer::CVSTGUITimer (const CallbackFunc& callback, uint32_t fireTime, bool doStart)
: fireTime (fireTime),
  callback (callback),
  handler (std::make_unique<Handler> (*this))
{
	if (doStart)
		start ();
}

CVSTGUITimer::~CVSTGUITimer ()
{
	stop ();
}

bool CVSTGUITimer::start ()
{
	if (running)
		return true;
	running = true;
	runLoop = X11::RunLoop::get ();
	// A period of 0 is raised to 1. If registration fails the loop is dropped, so stop has nothing
	// to unregister, yet the timer still counts as running.
	if (runLoop && !runLoop->registerTimer (fireTime > 0 ? fireTime : 1, handler.get ()))
		runLoop = nullptr;
	return true;
}

bool CVSTGUITimer::stop ()
{
	if (!running)
		return false;
	running = false;
	if (runLoop)
		runLoop->unregisterTimer (handler.get ());
	runLoop = nullptr;
	return true;
}

bool CVSTGUITimer::setFireTime (uint32_t newFireTime)
{
	if (fireTime == newFireTime)
		return true;
	fireTime = newFireTime;
	if (running)
	{
		// The loop learns the period only at registration, hence the restart.
		stop ();
		start ();
	}
	return true;
}

void CVSTGUITimer::fire ()
{
	if (!running)
		return;
	// The target may stop or release this timer from inside its notify.
	SharedPointer<CVSTGUITimer> keepAlive (this);
	if (callback)
		callback (this);
	else if (target)
		target->notify (this, kMsgTimer);
}

} // namespace VSTGUI
