// Adapts the host's Steinberg::Linux::IRunLoop to the toolkit's run loop. Every handler the
// toolkit registers gets a reference-counted stand-in that the host calls. Removing a handler
// disarms its stand-in at once; the host is told only after the outermost callback has returned,
// since some hosts crash when a handler is unregistered from inside its own callback.
#pragma once

#include "gui/x11/runloop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <vector>

namespace Steinberg::Vst {

class HostRunLoop : public VSTGUI::X11::IRunLoop
{
public:
	/** Keeps a reference to the host's run loop. */
	explicit HostRunLoop (Linux::IRunLoop* hostRunLoop);
	~HostRunLoop () override;

	bool registerEventHandler (int fd, VSTGUI::X11::IEventHandler* handler) override;
	bool unregisterEventHandler (VSTGUI::X11::IEventHandler* handler) override;
	bool registerTimer (uint64_t intervalMs, VSTGUI::X11::ITimerHandler* handler) override;
	bool unregisterTimer (VSTGUI::X11::ITimerHandler* handler) override;

	Linux::IRunLoop* getHostRunLoop () const { return hostRunLoop; }

	class StandIn;

private:
	friend class StandIn;
	void enterCallback () { ++callbackDepth; }
	void leaveCallback ();
	bool unregisterStandIn (StandIn* standIn);

	Linux::IRunLoop* hostRunLoop;
	std::vector<StandIn*> registered;
	std::vector<StandIn*> pendingRemoval;
	int callbackDepth {0};
};

} // namespace Steinberg::Vst
