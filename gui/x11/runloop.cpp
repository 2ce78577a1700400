/*
 * Keeps one process-wide run loop with a count of its users.
 */
#include "gui/x11/runloop.h"

namespace VSTGUI::X11 {

namespace {
struct Current
{
	SharedPointer<IRunLoop> runLoop;
	int users {0};
};

Current& current ()
{
	static Current instance;
	return instance;
}
} // namespace

void RunLoop::init (const SharedPointer<IRunLoop>& runLoop)
{
	auto& state = current ();
	// Only the first user's loop is stored; with two users, the first exit leaves the count at 1
	// and the loop set.
	if (state.users++ == 0)
		state.runLoop = runLoop;
}

void RunLoop::exit ()
{
	auto& state = current ();
	if (state.users == 0)
		return;
	if (--state.users == 0)
		state.runLoop = nullptr;
}

const SharedPointer<IRunLoop>& RunLoop::get ()
{
	return current ().runLoop;
}

} // namespace VSTGUI::X11
