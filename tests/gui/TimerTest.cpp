// Timers tick on the run loop, and may be stopped or released from inside their own tick.
#include "SteppedRunLoop.h"

#include "gui/cvstguitimer.h"

#include <gtest/gtest.h>
#include <functional>

using namespace VSTGUI;
using ondrel3::guitest::SteppedRunLoop;

namespace {

// Receives the timer messages and counts them. The hook runs inside the tick, after the count has
// been raised, so a test can stop or release the timer from there.
struct Target : public CBaseObject
{
	CMessageResult notify (CBaseObject* sender, IdStringPtr message) override
	{
		if (message == CVSTGUITimer::kMsgTimer)
		{
			++ticks;
			lastSender = sender;
			if (onTick)
				onTick ();
		}
		return kMessageNotified;
	}
	int ticks {0};
	CBaseObject* lastSender {nullptr};
	std::function<void ()> onTick;
};

struct TimerFixture : public ::testing::Test
{
	// The run loop is installed globally before a test body creates its timers.
	TimerFixture () : loop (owned (new SteppedRunLoop)) { X11::RunLoop::init (loop.get ()); }
	// The destructor body runs before the members are destroyed, so the global loop is withdrawn
	// while the object still exists.
	~TimerFixture () override { X11::RunLoop::exit (); }
	SharedPointer<SteppedRunLoop> loop;
	Target target;
};

TEST_F (TimerFixture, ARunningTimerSendsTheTimerMessageEveryPeriod)
{
	auto timer = owned (new CVSTGUITimer (&target, 100, true));
	// The first tick is due at exactly 100 ms: nothing happens up to 99, and one more millisecond
	// fires it. Advancing 250 further reaches 350 and adds the ticks at 200 and 300, three in all.
	EXPECT_EQ (loop->advance (99), 0);
	EXPECT_EQ (loop->advance (1), 1);
	loop->advance (250);
	EXPECT_EQ (target.ticks, 3);
	EXPECT_EQ (target.lastSender, timer.get ());
	timer->stop ();
	loop->advance (1000);
	EXPECT_EQ (target.ticks, 3);
	EXPECT_EQ (loop->timerCount (), 0u);
}

TEST_F (TimerFixture, ANotStartedTimerStaysSilentUntilStarted)
{
	// Without the third argument a timer with a target waits for start.
	auto timer = owned (new CVSTGUITimer (&target, 100));
	loop->advance (500);
	EXPECT_EQ (target.ticks, 0);
	timer->start ();
	loop->advance (100);
	EXPECT_EQ (target.ticks, 1);
}

TEST_F (TimerFixture, ChangingThePeriodRestartsARunningTimer)
{
	auto timer = owned (new CVSTGUITimer (&target, 100, true));
	loop->advance (50);
	// The new period counts from the change at 50 ms, so the tick is due at 1250. The old one at
	// 100 must not come, and the final count of 1 shows that the old registration was replaced.
	timer->setFireTime (1200);
	loop->advance (1199);
	EXPECT_EQ (target.ticks, 0);
	loop->advance (1);
	EXPECT_EQ (target.ticks, 1);
	EXPECT_EQ (loop->timerCount (), 1u);
}

TEST_F (TimerFixture, ATimerCanBeStoppedInsideItsOwnTick)
{
	auto timer = owned (new CVSTGUITimer (&target, 20, true));
	target.onTick = [&] { timer->stop (); };
	loop->advance (100);
	EXPECT_EQ (target.ticks, 1);
	EXPECT_FALSE (timer->isRunning ());
}

TEST_F (TimerFixture, ATimerCanBeReleasedInsideItsOwnTick)
{
	auto* timer = new CVSTGUITimer (&target, 20, true);
	target.onTick = [&] {
		// The pointer is cleared before the reference is dropped, so a further tick could not
		// release the timer twice.
		if (timer)
			std::exchange (timer, nullptr)->forget ();
	};
	loop->advance (100);
	EXPECT_EQ (target.ticks, 1);
	EXPECT_EQ (loop->timerCount (), 0u);
}

TEST_F (TimerFixture, ACallbackTimerCallsItsFunction)
{
	int calls = 0;
	// Unlike the form with a target, this one starts by itself. Ticks at 10, 20 and 30 ms fit into
	// the 35.
	auto timer = owned (new CVSTGUITimer ([&] (CVSTGUITimer*) { ++calls; }, 10));
	loop->advance (35);
	EXPECT_EQ (calls, 3);
}

TEST (TimerWithoutRunLoop, DoesNotTickAndStopsCleanly)
{
	// This test does without the fixture, so it relies on earlier ones having withdrawn their
	// loop.
	ASSERT_EQ (X11::RunLoop::get (), nullptr);
	Target target;
	auto timer = owned (new CVSTGUITimer (&target, 10, true));
	// The timer counts as running once started, even with no loop to tick it.
	EXPECT_TRUE (timer->isRunning ());
	EXPECT_TRUE (timer->stop ());
	EXPECT_EQ (target.ticks, 0);
}

} // namespace
