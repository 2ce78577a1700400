/*
 * Tests the host's run loop, which fires timers on stepped time and calls event handlers for
 * readable descriptors. Nothing waits on a real clock: advance() moves the time and returns how
 * many timer calls it made, and dispatchReadyEvents() does the same for descriptors. One Callback
 * class serves both roles and counts its calls, while its optional action lets a test change
 * registrations from inside a callback.
 */
#include "host/RunLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>
#include <vector>

using namespace ondrel3::host;
using namespace Steinberg;
using namespace Steinberg::Linux;

namespace {

// Lives on the stack, so release() only counts down and never deletes. The count starts at 1 for
// the test's own hold, which makes a reference the loop fails to return visible afterwards.
class Callback : public ITimerHandler, public IEventHandler
{
public:
    std::function<void()> action;
    int calls = 0;

    void PLUGIN_API onTimer() override { fire(); }
    void PLUGIN_API onFDIsSet(FileDescriptor) override { fire(); }

    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        // No interface is offered, so the loop has to work with the pointer it was registered
        // with.
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }
    int references = 1;

private:
    void fire()
    {
        ++calls;
        if (action)
            action();
    }
};

// Handlers are declared before the loop in each test, so the loop lets go of them before they are destroyed.
IPtr<RunLoop> newLoop() { return owned(new RunLoop); }

} // namespace

TEST(RunLoopTest, TimerFiresOncePerIntervalOfSteppedTime)
{
    Callback tick;
    auto loop = newLoop();
    ASSERT_EQ(loop->registerTimer(&tick, 10), kResultTrue);
    EXPECT_EQ(loop->advance(9), 0);
    EXPECT_EQ(loop->advance(1), 1);
    EXPECT_EQ(loop->advance(10), 1);
    // Time goes from 20 to 55, passing the deadlines at 30, 40 and 50; the 5 ms left over do not
    // fire.
    EXPECT_EQ(loop->advance(35), 3);
    EXPECT_EQ(tick.calls, 5);
    EXPECT_EQ(loop->now(), 55u);
}

TEST(RunLoopTest, TimersFireInTimeOrder)
{
    std::vector<char> order;
    Callback fast, slow;
    auto loop = newLoop();
    fast.action = [&] { order.push_back('f'); };
    slow.action = [&] { order.push_back('s'); };
    loop->registerTimer(&slow, 25);
    loop->registerTimer(&fast, 10);
    // Fast is due at 10, 20, 30, 40 and 50, slow at 25 and 50.
    loop->advance(50);
    // At 50 ms both are due: the older registration goes first.
    EXPECT_EQ(std::string(order.begin(), order.end()), "ffsffsf");
}

TEST(RunLoopTest, HandlerMayUnregisterItselfInsideItsCallback)
{
    Callback tick;
    auto loop = newLoop();
    tick.action = [&] { loop->unregisterTimer(&tick); };
    loop->registerTimer(&tick, 10);
    // Ten intervals pass, but the handler removes itself in the first, so the remaining nine must
    // not reach it.
    loop->advance(100);
    EXPECT_EQ(tick.calls, 1);
    EXPECT_EQ(loop->timerCount(), 0u);
    EXPECT_EQ(tick.references, 1) << "the loop must give back every reference it took";
}

TEST(RunLoopTest, RefusesBadRegistrationsAndUnknownHandlers)
{
    Callback tick;
    auto loop = newLoop();
    EXPECT_EQ(loop->registerTimer(nullptr, 10), kInvalidArgument);
    EXPECT_EQ(loop->registerTimer(&tick, 0), kInvalidArgument);
    EXPECT_EQ(loop->unregisterTimer(&tick), kResultFalse);
    EXPECT_EQ(loop->registerEventHandler(&tick, -1), kInvalidArgument);
    EXPECT_EQ(loop->unregisterEventHandler(&tick), kResultFalse);
}

TEST(RunLoopTest, EventHandlersRunOnlyWhenTheirDescriptorIsReadable)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Callback reader, other;
    auto loop = newLoop();
    reader.action = [&] {
        char byte;
        ASSERT_EQ(read(fds[0], &byte, 1), 1);
        loop->unregisterEventHandler(&other); // removed by an earlier callback of the same pass
    };
    loop->registerEventHandler(&reader, fds[0]);
    // Both handlers watch the same descriptor, so one byte makes both ready. The reader runs first
    // and removes the other, which must then be passed over although it was ready when the pass
    // began.
    loop->registerEventHandler(&other, fds[0]);
    // Returns 0 at once on an empty pipe instead of waiting for data.
    EXPECT_EQ(loop->dispatchReadyEvents(), 0);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_EQ(loop->dispatchReadyEvents(), 1);
    EXPECT_EQ(reader.calls, 1);
    EXPECT_EQ(other.calls, 0);
    EXPECT_EQ(loop->eventHandlerCount(), 1u);
    loop->unregisterEventHandler(&reader);
    close(fds[0]);
    close(fds[1]);
}
