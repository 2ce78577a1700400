#pragma once
// The arithmetic of the delay line's packed filters, for any lane type with +, -, * and clipUnit (two lanes in
// an SSE2 pair, four in a Quad): one lane per filter, each with exactly the rounding of the scalar filter.

// The ladder's four one-pole stages at zero resonance; `in` already carries the anti-denormal noise.
template <typename Lanes>
inline Lanes ladderStages(const Lanes& in, const Lanes& p, const Lanes& f, Lanes& b0, Lanes& b1, Lanes& b2, Lanes& b3,
                          Lanes& b4, Lanes& t1, Lanes& t2) noexcept
{
    t1 = b1;
    b1 = (in + b0) * p - b1 * f;
    t2 = b2;
    b2 = (b1 + t1) * p - b2 * f;
    t1 = b3;
    b3 = (b2 + t2) * p - b3 * f;
    b4 = (b3 + t1) * p - b4 * f;
    b0 = in;
    return b4;
}

// IIR_doIIRhigh's three one-pole high-pass stages, before its clip.
template <typename Lanes>
inline Lanes highPassBeforeClip(const Lanes& c, const Lanes& in, Lanes& s0, Lanes& s1, Lanes& s2) noexcept
{
    Lanes x = in;
    s0 += (x - s0) * c;
    x -= s0;
    s1 += (x - s1) * c;
    x -= s1;
    s2 += (x - s2) * c;
    x -= s2;
    return x;
}

// IIR_doIIRhigh: the three stages, then the clip to -1..1.
template <typename Lanes>
inline Lanes highPassStages(const Lanes& c, const Lanes& in, Lanes& s0, Lanes& s1, Lanes& s2) noexcept
{
    return clipUnit(highPassBeforeClip(c, in, s0, s1, s2));
}
