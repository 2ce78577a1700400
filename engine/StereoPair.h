#pragma once

#if !defined(__SSE2__)
#error "The delay line's stereo path needs SSE2 (every x86_64 processor has it)."
#endif
#include <emmintrin.h>

// A left/right pair of doubles in one SSE2 register. The left and right channels run the
// same filters, so one packed operation does the work of two identical scalar ones with
// exactly the same rounding.
class StereoPair
{
public:
    StereoPair() noexcept : v(_mm_setzero_pd()) {}
    StereoPair(double left, double right) noexcept : v(_mm_set_pd(right, left)) {}
    explicit StereoPair(double both) noexcept : v(_mm_set1_pd(both)) {}
    explicit StereoPair(__m128d packed) noexcept : v(packed) {}

    double left() const noexcept { return _mm_cvtsd_f64(v); }
    double right() const noexcept { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

    friend StereoPair operator+(StereoPair a, StereoPair b) noexcept { return StereoPair(_mm_add_pd(a.v, b.v)); }
    friend StereoPair operator-(StereoPair a, StereoPair b) noexcept { return StereoPair(_mm_sub_pd(a.v, b.v)); }
    friend StereoPair operator*(StereoPair a, StereoPair b) noexcept { return StereoPair(_mm_mul_pd(a.v, b.v)); }
    StereoPair& operator+=(StereoPair b) noexcept { return *this = *this + b; }
    StereoPair& operator-=(StereoPair b) noexcept { return *this = *this - b; }

    // Hard clip to -1..1.
    friend StereoPair clipUnit(StereoPair x) noexcept
    {
        return StereoPair(_mm_min_pd(_mm_max_pd(x.v, _mm_set1_pd(-1.0)), _mm_set1_pd(1.0)));
    }

    __m128d v;
};
