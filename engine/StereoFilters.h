#pragma once

#include "CHighLifeFilter.h"
#include "CParamSmooth.h"
#include "FilterStages.h"
#include "IIRFilters.h"
#include "StereoPair.h"

#include <cstdint>

// The left and right filters of the delay line, run as one packed pair for a block. The state
// is loaded from the two scalar filters when a block starts and stored back when it ends, so
// between blocks the filters are exactly the plain objects they always are.

// Two ladder filters in their low-pass, zero-resonance use.
class StereoLadder
{
public:
    StereoLadder(CHighLifeFilter& left, CHighLifeFilter& right) noexcept
        : l(left),
          r(right),
          b0(left.b0, right.b0),
          b1(left.b1, right.b1),
          b2(left.b2, right.b2),
          b3(left.b3, right.b3),
          b4(left.b4, right.b4),
          noiseL(left.noiseState),
          noiseR(right.noiseState)
    {}
    StereoLadder(const StereoLadder&) = delete;
    StereoLadder& operator=(const StereoLadder&) = delete;
    ~StereoLadder() { store(); }

    // pole and poleFeedback as CHighLifeFilter derives them from the cut-off (p and 2p - 1).
    __attribute__((always_inline)) StereoPair lowPass(StereoPair in, StereoPair pole, StereoPair poleFeedback) noexcept
    {
        return stages(withNoise(in), pole, poleFeedback);
    }

    // The two halves of lowPass(), for a caller that adds each sample's noise before it knows the sample's
    // poles: the input with the anti-denormal noise, then the stages on it.
    __attribute__((always_inline)) StereoPair withNoise(StereoPair in) noexcept
    {
        const __m128i noise =
            _mm_set_epi32(0, 0, CHighLifeFilter::nextNoise(noiseR), CHighLifeFilter::nextNoise(noiseL));
        return in + StereoPair(_mm_cvtepi32_pd(noise)) * StereoPair(1e-14);
    }
    __attribute__((always_inline)) StereoPair stages(StereoPair in, StereoPair pole, StereoPair poleFeedback) noexcept
    {
        p = pole;
        f = poleFeedback;
        return ladderStages(in, p, f, b0, b1, b2, b3, b4, t1, t2);
    }

private:
    void store() noexcept
    {
        storeLane(l, 0);
        storeLane(r, 1);
        l.noiseState = noiseL;
        r.noiseState = noiseR;
    }
    void storeLane(CHighLifeFilter& to, int lane) const noexcept
    {
        const auto side = [lane](StereoPair x) { return lane == 0 ? x.left() : x.right(); };
        to.q = 0.0;
        to.p = side(p);
        to.f = side(f);
        to.b0 = side(b0);
        to.b1 = side(b1);
        to.b2 = side(b2);
        to.b3 = side(b3);
        to.b4 = side(b4);
        to.t1 = side(t1);
        to.t2 = side(t2);
    }

    CHighLifeFilter& l;
    CHighLifeFilter& r;
    StereoPair p, f, b0, b1, b2, b3, b4, t1, t2;
    std::uint32_t noiseL, noiseR;
};

// Two IIR_doIIRhigh states: three one-pole high-pass stages and the clip.
class StereoHighPass
{
public:
    StereoHighPass(tbiquad& left, tbiquad& right) noexcept
        : l(left), r(right), s0(left.s0, right.s0), s1(left.s1, right.s1), s2(left.s2, right.s2)
    {}
    StereoHighPass(const StereoHighPass&) = delete;
    StereoHighPass& operator=(const StereoHighPass&) = delete;
    ~StereoHighPass()
    {
        l.s0 = s0.left();
        l.s1 = s1.left();
        l.s2 = s2.left();
        r.s0 = s0.right();
        r.s1 = s1.right();
        r.s2 = s2.right();
    }

    __attribute__((always_inline)) StereoPair process(StereoPair c, StereoPair x) noexcept
    {
        return highPassStages(c, x, s0, s1, s2);
    }

private:
    tbiquad& l;
    tbiquad& r;
    StereoPair s0, s1, s2;
};

// Two control smoothers run as one pair (the first in the left lane).
class SmootherPair
{
public:
    SmootherPair(CParamSmooth& first, CParamSmooth& second) noexcept
        : one(first), two(second), a(first.a, second.a), b(first.b, second.b), z(first.z, second.z)
    {}
    SmootherPair(const SmootherPair&) = delete;
    SmootherPair& operator=(const SmootherPair&) = delete;
    ~SmootherPair()
    {
        one.z = z.left();
        two.z = z.right();
    }

    __attribute__((always_inline)) StereoPair process(StereoPair target) noexcept
    {
        z = next(target);
        return z;
    }

    // The right lane stays exactly at `value` while the target holds: it is there, and a step keeps it there.
    __attribute__((always_inline)) bool rightRestsAt(StereoPair target, double value) const noexcept
    {
        return z.right() == value && next(target).right() == value;
    }

private:
    __attribute__((always_inline)) StereoPair next(StereoPair target) const noexcept { return target * b + z * a; }

    CParamSmooth& one;
    CParamSmooth& two;
    StereoPair a, b, z;
};
