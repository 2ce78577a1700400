/*
 * Drives SDK timers with a run loop that ticks only when a test calls tick(), so tick counts are
 * exact and no test waits on a clock. The registry is reached through static calls and outlives
 * each test, so every add of a loop needs its own remove. Timers may be created before or after a
 * loop is added; they attach to the current loop and follow it when that changes. A timer stopped
 * inside its own callback is a special case: its registration stays with the loop until a later
 * cleanup.
 */
#include "TestHost.h"

#include "sdk/runloopregistry.h"
#include "sdk/timer.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using TestHost::FakeRunLoop;

namespace {

struct CountingCallback : ITimerCallback
{
    void onTimer(Timer* timer) override
    {
        ++ticks;
        // Stopping here happens while the loop is still inside the handler's onTimer, the case
        // that needs deferred unregistration.
        if (stopInside)
            timer->stop();
    }
    int ticks = 0;
    bool stopInside = false;
};

// Every test leaves the registry as it found it: no run loop, no timer.
class RunLoopTimerTest : public ::testing::Test
{
protected:
    void TearDown() override { EXPECT_EQ(RunLoopRegistry::current(), nullptr); }
};

TEST_F(RunLoopTimerTest, TimerWaitsForARunLoopAndTicksOnIt)
{
    CountingCallback callback;
    Timer* timer = Timer::create(&callback, 10);
    ASSERT_NE(timer, nullptr);

    // Declared after the timer so that creation happens with no loop known; adding the loop must
    // then register the waiting timer.
    FakeRunLoop loop;
    RunLoopRegistry::add(&loop);
    ASSERT_EQ(loop.timers.size(), 1u);
    EXPECT_EQ(loop.timers[0].interval, 10u);
    loop.tick();
    loop.tick();
    EXPECT_EQ(callback.ticks, 2);

    timer->stop();
    EXPECT_TRUE(loop.timers.empty());
    timer->release();
    RunLoopRegistry::remove(&loop);
}

TEST_F(RunLoopTimerTest, TimerCreatedWhileALoopIsKnownRegistersAtOnce)
{
    FakeRunLoop loop;
    RunLoopRegistry::add(&loop);
    CountingCallback callback;
    Timer* timer = Timer::create(&callback, 10);
    loop.tick();
    EXPECT_EQ(callback.ticks, 1);
    timer->release(); // releasing without stop() still unregisters
    EXPECT_TRUE(loop.timers.empty());
    RunLoopRegistry::remove(&loop);
}

TEST_F(RunLoopTimerTest, TimersMoveToTheNextLoopWhenTheCurrentOneLeaves)
{
    FakeRunLoop hostLoop;
    FakeRunLoop frameLoop;
    CountingCallback callback;
    Timer* timer = Timer::create(&callback, 10);

    RunLoopRegistry::add(&hostLoop);
    RunLoopRegistry::add(&frameLoop);
    EXPECT_EQ(RunLoopRegistry::current(), &hostLoop);
    // The first loop added stays current; a second one gets no timers while the first remains.
    EXPECT_TRUE(frameLoop.timers.empty());

    RunLoopRegistry::remove(&hostLoop);
    EXPECT_TRUE(hostLoop.timers.empty());
    EXPECT_EQ(RunLoopRegistry::current(), &frameLoop);
    ASSERT_EQ(frameLoop.timers.size(), 1u);
    frameLoop.tick();
    EXPECT_EQ(callback.ticks, 1);

    RunLoopRegistry::remove(&frameLoop);
    EXPECT_TRUE(frameLoop.timers.empty());
    timer->release();
}

TEST_F(RunLoopTimerTest, ALoopAddedTwiceStaysUntilRemovedTwice)
{
    FakeRunLoop loop;
    RunLoopRegistry::add(&loop);
    RunLoopRegistry::add(&loop);
    // Two adds and one remove leave one use, so the loop must still be current.
    RunLoopRegistry::remove(&loop);
    EXPECT_EQ(RunLoopRegistry::current(), &loop);
    RunLoopRegistry::remove(&loop);
    EXPECT_EQ(RunLoopRegistry::current(), nullptr);
    EXPECT_EQ(loop.refCount.load(), 1u); // every reference the registry took is given back
}

TEST_F(RunLoopTimerTest, StopInsideTheCallbackUnregistersOnlyAfterwards)
{
    FakeRunLoop loop;
    RunLoopRegistry::add(&loop);
    CountingCallback callback;
    callback.stopInside = true;
    Timer* timer = Timer::create(&callback, 10);

    loop.tick();
    EXPECT_EQ(callback.ticks, 1);
    // An unregister call made during the callback would raise this counter to 1.
    EXPECT_EQ(loop.unregisteredInsideOwnCallback, 0);
    loop.tick(); // still registered with the host, but a stopped timer does nothing
    EXPECT_EQ(callback.ticks, 1);

    timer->release();
    RunLoopRegistry::remove(&loop);
    // Removing the loop has also cleared the registration that the stop left behind.
    EXPECT_TRUE(loop.timers.empty());
}

TEST_F(RunLoopTimerTest, DeferredUnregistrationIsReleasedBeforeUnload)
{
    FakeRunLoop loop;
    RunLoopRegistry::add(&loop);
    RunLoopRegistry::add(&loop); // a second user keeps the loop registered
    CountingCallback callback;
    callback.stopInside = true;
    Timer* timer = Timer::create(&callback, 10);
    loop.tick();
    timer->release();
    // The timer is gone for its owner, yet the loop still holds the handler, because the
    // unregistration is pending and the second add keeps the loop in the registry.
    EXPECT_EQ(loop.timers.size(), 1u);
    RunLoopRegistry::releaseDeferred();
    EXPECT_TRUE(loop.timers.empty());
    EXPECT_EQ(loop.unregisteredInsideOwnCallback, 0);
    RunLoopRegistry::remove(&loop);
    RunLoopRegistry::remove(&loop);
    EXPECT_EQ(loop.refCount.load(), 1u);
}

TEST_F(RunLoopTimerTest, ContextWithoutRunLoopAddsNothing)
{
    IPtr<TestHost::HostContext> plain = owned(new TestHost::HostContext("Plain Host"));
    EXPECT_EQ(RunLoopRegistry::addFromContext(plain), nullptr);
    EXPECT_EQ(RunLoopRegistry::current(), nullptr);

    FakeRunLoop loop;
    IPtr<TestHost::HostContext> withLoop = owned(new TestHost::HostContext("Loop Host", &loop));
    Linux::IRunLoop* added = RunLoopRegistry::addFromContext(withLoop);
    EXPECT_EQ(added, &loop);
    // addFromContext counts as an add, so it needs a matching remove.
    RunLoopRegistry::remove(added);
}

TEST_F(RunLoopTimerTest, RefusesWhatCannotTick)
{
    CountingCallback callback;
    // A missing callback or an interval of 0 gives no timer, so there is nothing to release.
    EXPECT_EQ(Timer::create(nullptr, 10), nullptr);
    EXPECT_EQ(Timer::create(&callback, 0), nullptr);
}

} // namespace
