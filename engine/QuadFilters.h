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
        for (int lane = 0; lane < 4; ++lane) {
            CHighLifeFilter& to = *filters[lane];
            to.q = 0.0;
            to.p = p[lane];
            to.f = f[lane];
            to.b0 = b0[lane];
            to.b1 = b1[lane];
            to.b2 = b2[lane];
            to.b3 = b3[lane];
            to.b4 = b4[lane];
            to.t1 = t1[lane];
            to.t2 = t2[lane];
            to.noiseState = noise[lane];
        }
    }

    Quad lowPass(const Quad& signal, const Quad& pole, const Quad& poleFeedback) noexcept
    {
        Quad in = signal;
        const Quad dither(static_cast<double>(CHighLifeFilter::nextNoise(noise[0])),
                          static_cast<double>(CHighLifeFilter::nextNoise(noise[1])),
                          static_cast<double>(CHighLifeFilter::nextNoise(noise[2])),
                          static_cast<double>(CHighLifeFilter::nextNoise(noise[3])));
        in += dither * Quad(1e-14);
        p = pole;
        f = poleFeedback;
        return ladderStages(in, p, f, b0, b1, b2, b3, b4, t1, t2);
    }

private:
    CHighLifeFilter* filters[4];
    Quad p, f, b0, b1, b2, b3, b4, t1, t2;
    std::uint32_t noise[4];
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
        for (int lane = 0; lane < 4; ++lane) {
            states[lane]->s0 = s0[lane];
            states[lane]->s1 = s1[lane];
            states[lane]->s2 = s2[lane];
        }
    }

    // The clip is left to the caller: two SSE2 pairs clip with max and min, quicker than four lanes of compares.
    Quad processBeforeClip(const Quad& c, const Quad& x) noexcept { return highPassBeforeClip(c, x, s0, s1, s2); }

private:
    tbiquad* states[4];
    Quad s0, s1, s2;
};
