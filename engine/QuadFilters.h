#pragma once
// The feedback path's filters and the frozen loop's filters run as one four-lane set while frozen: lanes 0 and
// 1 are the feedback pair, lanes 2 and 3 the loop's pair. Loaded from the four scalar filters when a stretch
// starts and stored back when it ends, like the stereo pairs.

#include "CHighLifeFilter.h"
#include "FilterStages.h"
#include "IIRFilters.h"
#include "Quad.h"

#include <cstdint>

class QuadLadder
{
public:
    QuadLadder(CHighLifeFilter& a, CHighLifeFilter& b, CHighLifeFilter& c, CHighLifeFilter& d) noexcept
        : filters {&a, &b, &c, &d},
          b0(a.b0, b.b0, c.b0, d.b0),
          b1(a.b1, b.b1, c.b1, d.b1),
          b2(a.b2, b.b2, c.b2, d.b2),
          b3(a.b3, b.b3, c.b3, d.b3),
          b4(a.b4, b.b4, c.b4, d.b4),
          noise {a.noiseState, b.noiseState, c.noiseState, d.noiseState}
    {}
    QuadLadder(const QuadLadder&) = delete;
    QuadLadder& operator=(const QuadLadder&) = delete;
    ~QuadLadder()
    {
        CHighLifeFilter &a = *filters[0], &b = *filters[1], &c = *filters[2], &d = *filters[3];
        a.q = b.q = c.q = d.q = 0.0;
        p.toLanes(a.p, b.p, c.p, d.p);
        f.toLanes(a.f, b.f, c.f, d.f);
        b0.toLanes(a.b0, b.b0, c.b0, d.b0);
        b1.toLanes(a.b1, b.b1, c.b1, d.b1);
        b2.toLanes(a.b2, b.b2, c.b2, d.b2);
        b3.toLanes(a.b3, b.b3, c.b3, d.b3);
        b4.toLanes(a.b4, b.b4, c.b4, d.b4);
        t1.toLanes(a.t1, b.t1, c.t1, d.t1);
        t2.toLanes(a.t2, b.t2, c.t2, d.t2);
        a.noiseState = noise[0];
        b.noiseState = noise[1];
        c.noiseState = noise[2];
        d.noiseState = noise[3];
    }

    Quad lowPass(const Quad& signal, const Quad& pole, const Quad& poleFeedback) noexcept
    {
        Quad in = signal;
        // CHighLifeFilter::nextNoise in four lanes at once, converted in a register: built lane by lane, the
        // dither went through memory, and a wide load of narrow stores waits for them to retire. Converted lane by
        // lane, which GCC turns into one four-wide conversion where there is AVX (__builtin_convertvector does not).
        noise = noise * CHighLifeFilter::kNoiseMultiplier + CHighLifeFilter::kNoiseIncrement;
        const Dither dither = reinterpret_cast<Dither>(noise >> 1);
        const Quad widened(static_cast<double>(dither[0]), static_cast<double>(dither[1]),
                           static_cast<double>(dither[2]), static_cast<double>(dither[3]));
        in += widened * Quad(1e-14);
        p = pole;
        f = poleFeedback;
        return ladderStages(in, p, f, b0, b1, b2, b3, b4, t1, t2);
    }

private:
    CHighLifeFilter* filters[4];
    Quad p, f, b0, b1, b2, b3, b4, t1, t2;
    typedef std::uint32_t Noise __attribute__((vector_size(16)));
    typedef std::int32_t Dither __attribute__((vector_size(16)));
    Noise noise;
};

class QuadHighPass
{
public:
    QuadHighPass(tbiquad& a, tbiquad& b, tbiquad& c, tbiquad& d) noexcept
        : states {&a, &b, &c, &d}, s0(a.s0, b.s0, c.s0, d.s0), s1(a.s1, b.s1, c.s1, d.s1), s2(a.s2, b.s2, c.s2, d.s2)
    {}
    QuadHighPass(const QuadHighPass&) = delete;
    QuadHighPass& operator=(const QuadHighPass&) = delete;
    ~QuadHighPass()
    {
        tbiquad &a = *states[0], &b = *states[1], &c = *states[2], &d = *states[3];
        s0.toLanes(a.s0, b.s0, c.s0, d.s0);
        s1.toLanes(a.s1, b.s1, c.s1, d.s1);
        s2.toLanes(a.s2, b.s2, c.s2, d.s2);
    }

    // The clip is left to the caller: two SSE2 pairs clip with max and min, quicker than four lanes of compares.
    Quad processBeforeClip(const Quad& c, const Quad& x) noexcept { return highPassBeforeClip(c, x, s0, s1, s2); }

private:
    tbiquad* states[4];
    Quad s0, s1, s2;
};
