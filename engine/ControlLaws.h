#pragma once
// How the delay line turns its smoothed controls into filter coefficients and gains, and how a step value
// reaches a control. Shared by the per-sample path and the echo-tail estimate. The filter laws take a double or
// any lane type with +, -, * (also with a double), least and greatest, such as a Quad worked out side by side:
// every lane rounds exactly as the scalar law.

namespace ControlLaws {
// Step values are applied clamped to 0..1; a NaN one holds the control at 0.
inline double clampUnit(double x) noexcept { return x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0; }

// std::min's and std::max's choices (the first argument where neither is less). A lane type brings its own.
inline double least(double a, double b) noexcept { return b < a ? b : a; }
inline double greatest(double a, double b) noexcept { return a < b ? b : a; }

// Filter knob t below the middle closes the low-pass from fully open down to 0.015625.
template <typename Lanes>
inline Lanes lowPassCutoff(const Lanes& t) noexcept
{
    Lanes lp = least(1.95 * t, Lanes(1.0));
    lp = 0.25 + 0.75 * lp;
    lp = lp * lp * lp;
    return greatest(lp, Lanes(0.01));
}

// From t = 1 / 1.95 on the low-pass is fully open: its poles sit on the unit circle at the Nyquist
// frequency, so a Nyquist component in its state never dies away.
inline bool lowPassFullyOpen(double t) noexcept { return lowPassCutoff(t) >= 1.0; }

// Filter knob t above the middle raises the high-pass coefficient from 0 to 0.09375.
template <typename Lanes>
inline Lanes highPassCoefficient(const Lanes& t) noexcept
{
    const Lanes above = greatest(t - 0.5, Lanes(0.0));
    return above * above * 0.375;
}
} // namespace ControlLaws
