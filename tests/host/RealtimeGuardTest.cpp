#include "host/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <thread>

using namespace ondrel3::host;

namespace {
struct RealtimeGuardTest : ::testing::Test
{
    void SetUp() override
    {
        if (!RealtimeGuard::available())
            GTEST_SKIP() << "sanitizer builds own malloc and the lock functions";
    }
    RealtimeGuard guard;
};

// Calls to operator new itself, unlike new-expressions, are never elided by the optimiser.
void viaOpaqueAllocation() { ::operator delete(::operator new(16)); }
} // namespace

TEST_F(RealtimeGuardTest, CountsOnlyOnTheArmedThreadWhileArmed)
{
    std::mutex mutex;
    viaOpaqueAllocation();
    guard.arm();
    viaOpaqueAllocation();
    {
        std::lock_guard<std::mutex> lock(mutex);
    }
    std::thread([&] {
        viaOpaqueAllocation();
        std::lock_guard<std::mutex> lock(mutex);
    }).join();
    guard.disarm();
    viaOpaqueAllocation();
    // std::thread allocates its state on the armed thread too; the new thread's own calls are not counted.
    EXPECT_GE(guard.counts().allocations, 2u);
    EXPECT_EQ(guard.counts().locks, 1u);
}

TEST_F(RealtimeGuardTest, SeesCallsMadeInsideALoadedModule)
{
    void* module = dlopen(ONDREL3_RTGUARD_FIXTURE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto work = reinterpret_cast<int (*)()>(dlsym(module, "fixtureAllocateAndLock"));
    ASSERT_NE(work, nullptr);
    work(); // first call: the static mutex is set up outside the armed region
    guard.beforeProcess();
    EXPECT_EQ(work(), 42);
    guard.afterProcess();
    EXPECT_EQ(guard.counts().allocations, 1u);
    EXPECT_EQ(guard.counts().locks, 1u);
    dlclose(module);
}
