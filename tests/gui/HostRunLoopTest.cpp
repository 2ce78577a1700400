// The adapter between the toolkit's run loop and the host's: handlers removed inside their own
// callbacks stop at once but the host hears of it only after the callback has returned.
#include "gui/vst3/hostrunloop.h"
#include "host/RunLoop.h"

#include <gtest/gtest.h>
#include <functional>
#include <unistd.h>

using namespace Steinberg;

namespace {

struct CountingTimer : public VSTGUI::X11::ITimerHandler
{
	void onTimer () override
	{
		++ticks;
		if (onTick)
			onTick ();
	}
	int ticks {0};
	std::function<void ()> onTick;
};

struct CountingEvents : public VSTGUI::X11::IEventHandler
{
	void onEvent () override
	{
		++calls;
		if (onCall)
			onCall ();
	}
	int calls {0};
	std::function<void ()> onCall;
};

struct HostRunLoopFixture : public ::testing::Test
{
	// The host has to be created first, since the adapter is built from it, and members die in
	// reverse order, so the adapter goes while the host still exists.
	IPtr<ondrel3::host::RunLoop> host {Steinberg::owned (new ondrel3::host::RunLoop)};
	VSTGUI::SharedPointer<Vst::HostRunLoop> adapter {VSTGUI::owned (new Vst::HostRunLoop (host))};
};

TEST_F (HostRunLoopFixture, ATimerRemovedInsideItsTickIsUnregisteredAfterTheTick)
{
	CountingTimer timer;
	size_t registeredDuringTick = 0;
	timer.onTick = [&] {
		adapter->unregisterTimer (&timer);
		// Counted after the adapter has accepted the removal, so the 1 expected below shows that
		// the host's entry is still there until the callback ends.
		registeredDuringTick = host->timerCount ();
	};
	ASSERT_TRUE (adapter->registerTimer (10, &timer));
	// Ten periods of 10 ms fit into 100 ms, so a single tick proves that the removal also stopped
	// the nine others.
	host->advance (100);
	EXPECT_EQ (timer.ticks, 1);
	EXPECT_EQ (registeredDuringTick, 1u);
	EXPECT_EQ (host->timerCount (), 0u);
}

TEST_F (HostRunLoopFixture, AnEventHandlerRemovedInsideItsCallbackIsNotCalledAgain)
{
	int fds[2];
	ASSERT_EQ (pipe (fds), 0);
	// The byte is not read by anyone, so the descriptor stays readable and a handler still
	// registered would be called by the second dispatch too.
	ASSERT_EQ (write (fds[1], "x", 1), 1);
	CountingEvents events;
	events.onCall = [&] { adapter->unregisterEventHandler (&events); };
	ASSERT_TRUE (adapter->registerEventHandler (fds[0], &events));
	host->dispatchReadyEvents ();
	host->dispatchReadyEvents ();
	EXPECT_EQ (events.calls, 1);
	EXPECT_EQ (host->eventHandlerCount (), 0u);
	close (fds[0]);
	close (fds[1]);
}

TEST_F (HostRunLoopFixture, ReleasingTheAdapterUnregistersEverything)
{
	CountingTimer timer;
	CountingEvents events;
	adapter->registerTimer (10, &timer);
	adapter->registerEventHandler (0, &events);
	EXPECT_EQ (host->timerCount (), 1u);
	adapter = nullptr;
	EXPECT_EQ (host->timerCount (), 0u);
	EXPECT_EQ (host->eventHandlerCount (), 0u);
}

TEST_F (HostRunLoopFixture, OtherHandlersKeepTickingWhenOneIsRemoved)
{
	CountingTimer first;
	CountingTimer second;
	// Both timers fall due at 10 ms and the first is served first, so it removes the second before
	// that one's first turn. At 20 and 30 ms the call finds nothing left to remove.
	first.onTick = [&] { adapter->unregisterTimer (&second); };
	adapter->registerTimer (10, &first);
	adapter->registerTimer (10, &second);
	host->advance (30);
	EXPECT_EQ (first.ticks, 3);
	EXPECT_EQ (second.ticks, 0);
	EXPECT_FALSE (adapter->unregisterTimer (&second));
}

} // namespace
