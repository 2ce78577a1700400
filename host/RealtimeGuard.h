#pragma once
// Counts the allocations (malloc family, and so operator new) and lock calls (pthread mutex and rwlock) made on a
// thread while it is armed. As a ProcessObserver it arms exactly the plug-in's process call on the calling thread.
// Linked into the executable (target ondrel3_host_rtguard); in sanitizer builds it is absent and available() is
// false.

#include "host/ProcessObserver.h"

#include <atomic>
#include <cstdint>

namespace ondrel3::host {

struct RealtimeCounts
{
    uint64_t allocations = 0;
    uint64_t locks = 0;
};

class RealtimeGuard : public ProcessObserver
{
public:
    static bool available();

    void beforeProcess() noexcept override { arm(); }
    void afterProcess() noexcept override { disarm(); }

    void arm() noexcept;
    void disarm() noexcept;

    RealtimeCounts counts() const
    {
        return {allocations.load(std::memory_order_relaxed), locks.load(std::memory_order_relaxed)};
    }
    void reset()
    {
        allocations = 0;
        locks = 0;
    }

    std::atomic<uint64_t> allocations {0};
    std::atomic<uint64_t> locks {0};
};

} // namespace ondrel3::host
