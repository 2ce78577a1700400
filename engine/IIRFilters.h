#pragma once

// Caller-owned state of the IIR_ routines: six words, of which the high-pass uses s0..s2.
struct tbiquad
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0;
};

inline void IIR_resetIIR(tbiquad& f) noexcept { f = tbiquad {}; }

// Three one-pole high-pass sections in series (each subtracts a one-pole low-pass of its
// input), then a hard clip to -1..1. c = 0 passes the signal through the clip only.
inline double IIR_doIIRhigh(tbiquad& f, double c, double x) noexcept
{
    f.s0 += (x - f.s0) * c;
    x -= f.s0;
    f.s1 += (x - f.s1) * c;
    x -= f.s1;
    f.s2 += (x - f.s2) * c;
    x -= f.s2;
    x = x < -1.0 ? -1.0 : x;
    return x > 1.0 ? 1.0 : x;
}
