#pragma once
// How the delay line turns its smoothed controls into filter coefficients and gains, and how a step value
// reaches a control. Shared by the per-sample path and the echo-tail estimate.

#include <algorithm>

namespace ControlLaws {
// Step values are applied clamped to 0..1; a NaN one holds the control at 0.
inline double clampUnit(double x) noexcept { return x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0; }

// Filter knob t below the middle closes the low-pass from fully open down to 0.015625.
inline double lowPassCutoff(double t) noexcept
{
    double lp = std::min(1.95 * t, 1.0);
    lp = 0.25 + 0.75 * lp;
    lp = lp * lp * lp;
    return lp < 0.01 ? 0.01 : lp;
}

// From t = 1 / 1.95 on the low-pass is fully open: its poles sit on the unit circle at the Nyquist
// frequency, so a Nyquist component in its state never dies away.
inline bool lowPassFullyOpen(double t) noexcept { return lowPassCutoff(t) >= 1.0; }

// Filter knob t above the middle raises the high-pass coefficient from 0 to 0.09375.
inline double highPassCoefficient(double t) noexcept
{
    const double above = std::max(t - 0.5, 0.0);
    return above * above * 0.375;
}
} // namespace ControlLaws
