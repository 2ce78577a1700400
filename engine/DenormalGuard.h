#pragma once

#if defined(__SSE__)
#include <pmmintrin.h>
#include <xmmintrin.h>
#endif

// Flushes denormal numbers to zero while a block renders, and restores the caller's mode.
// Smoothers and high-pass states that decay towards silence would otherwise pass through the
// denormal range, where every operation costs a hundred times more. A caller that already
// flushes both ways keeps its mode untouched: each write of the mode costs a few nanoseconds.
class DenormalGuard
{
public:
#if defined(__SSE__)
    DenormalGuard() noexcept : saved(_mm_getcsr())
    {
        if (!callerFlushes())
            _mm_setcsr(saved | kFlush);
    }
    ~DenormalGuard()
    {
        if (!callerFlushes())
            _mm_setcsr(saved);
    }

private:
    static constexpr unsigned kFlush = _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON;
    bool callerFlushes() const noexcept { return (saved & kFlush) == kFlush; }
    unsigned saved;
#else
    DenormalGuard() noexcept = default;
#endif
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;
};
