/*
 * Makes repeatable stereo test input and measures stretches of rendered audio. The generators
 * return a Stereo by value, while the measurements read plain sample vectors over the half-open
 * range from `from` up to but not including `to`. No measurement checks that range against the
 * vector's size, so the caller must keep it inside. Nothing is kept between calls.
 */
#pragma once

#include "DelayRig.h"

#include <cmath>
#include <cstddef>
#include <random>

// Test signals and measurements on rendered audio.
namespace signals {
// `phaseOffset` counts samples: a sine made with offset k starts where sample k of the unshifted
// one stands, so a tone can be continued across separately made signals.
inline Stereo sine(size_t n, double rate, double hz, double amplitude, size_t phaseOffset = 0)
{
    Stereo s(n);
    for (size_t i = 0; i < n; ++i)
        s.left[i] = s.right[i] = amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i + phaseOffset) / rate);
    return s;
}

// The generator is local and seeded on entry, so equal arguments give equal samples. Left and
// right take turns drawing from one sequence, which makes the channels differ.
inline Stereo noise(size_t n, unsigned seed, double amplitude = 0.5)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-amplitude, amplitude);
    Stereo s(n);
    for (size_t i = 0; i < n; ++i) {
        s.left[i] = dist(gen);
        s.right[i] = dist(gen);
    }
    return s;
}

inline size_t peakIndex(const std::vector<double>& x, size_t from, size_t to)
{
    // The strict comparison keeps the earliest of equal peaks. An empty range returns `from`,
    // which peak() then reads, so it must still be a valid index.
    size_t best = from;
    for (size_t i = from; i < to; ++i)
        if (std::fabs(x[i]) > std::fabs(x[best]))
            best = i;
    return best;
}

inline double peak(const std::vector<double>& x, size_t from, size_t to)
{
    return std::fabs(x[peakIndex(x, from, to)]);
}

inline double sum(const std::vector<double>& x, size_t from, size_t to)
{
    double s = 0;
    for (size_t i = from; i < to; ++i)
        s += x[i];
    return s;
}

inline double energy(const std::vector<double>& x, size_t from, size_t to)
{
    double s = 0;
    for (size_t i = from; i < to; ++i)
        s += x[i] * x[i];
    return s;
}

// Frequency from upward zero crossings, in Hz.
inline double frequency(const std::vector<double>& x, size_t from, size_t to, double rate)
{
    size_t first = 0, last = 0, crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (x[i - 1] < 0.0 && x[i] >= 0.0) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    // n crossings span n - 1 periods: crossings at samples 100, 200 and 300 at 44100 Hz give 44100
    // * 2 / 200 = 441 Hz. Fewer than two give 0, which also avoids dividing by zero.
    return crossings > 1 ? rate * static_cast<double>(crossings - 1) / static_cast<double>(last - first) : 0.0;
}

// The lag in [lo, hi] at which `out` best matches `gain` times the delayed `in`.
inline int bestLag(const std::vector<double>& out, const std::vector<double>& in, size_t from, size_t to, int lo,
                   int hi, double gain)
{
    // `from` must be at least `hi`: the index i - lag is unsigned and would wrap around below
    // zero. Among equal errors the smallest lag wins.
    int best = lo;
    double bestError = INFINITY;
    for (int lag = lo; lag <= hi; ++lag) {
        double error = 0;
        for (size_t i = from; i < to; ++i) {
            const double d = out[i] - gain * in[i - static_cast<size_t>(lag)];
            error += d * d;
        }
        if (error < bestError) {
            bestError = error;
            best = lag;
        }
    }
    return best;
}

inline Stereo concat(const Stereo& a, const Stereo& b)
{
    Stereo s = a;
    s.left.insert(s.left.end(), b.left.begin(), b.left.end());
    s.right.insert(s.right.end(), b.right.begin(), b.right.end());
    return s;
}
} // namespace signals
