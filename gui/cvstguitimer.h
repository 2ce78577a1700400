// A main-thread timer on the run loop: every period it sends kMsgTimer to its target's notify
// (or calls its callback). While no run loop is known a started timer simply does not tick.
#pragma once

#include "gui/cbaseobject.h"
#include "gui/x11/runloop.h"

#include <functional>
#include <memory>

namespace VSTGUI {

class CVSTGUITimer : public CBaseObject
{
public:
	using CallbackFunc = std::function<void (CVSTGUITimer*)>;
	static const IdStringPtr kMsgTimer;

	/** The target is not owned; stop the timer before the target goes away. */
	CVSTGUITimer (CBaseObject* timerObject, uint32_t fireTime = 100, bool doStart = false);
	CVSTGUITimer (const CallbackFunc& callback, uint32_t fireTime = 100, bool doStart = true);
	~CVSTGUITimer () override;

	bool start ();
	bool stop ();
	/** Changes the period; a running timer restarts with it. */
	bool setFireTime (uint32_t newFireTime);
	uint32_t getFireTime () const { return fireTime; }
	bool isRunning () const { return running; }

	/** Called by the run loop. */
	void fire ();

private:
	struct Handler;

	uint32_t fireTime;
	CBaseObject* target {nullptr};
	CallbackFunc callback;
	std::unique_ptr<Handler> handler;
	SharedPointer<X11::IRunLoop> runLoop;
	bool running {false};
};

} // namespace VSTGUI
