#pragma once

#include <cstdint>
#include <limits>

// A double that grows by the same step once per sample (x += step), advanced a block at a time with
// exactly the rounding the per-sample sum gives, so a clock built on it stays bit-exact while it costs a
// few operations per block instead of one addition per sample.
//
// Why it is exact: inside one binade [2^e, 2^(e+1)) every double is a multiple of u = 2^(e-52), so each sum
// x + step rounds to x plus the same multiple of u (the step rounded to u; an exact tie settles on the even
// multiple once x sits on an even one). k additions are then x + k times that amount, which is exact. Only
// the addition that leaves the binade, and values near zero, are made one at a time.
class RunningSum
{
public:
    // Adds `step` to `x` once per sample, at most `limit` times, stopping at the first sample at which x has
    // reached `threshold` (the addition of that sample is not made). Answers the number of additions made.
    int64_t addUntil(double& x, double step, double threshold, int64_t limit) noexcept
    {
        if (fits(x, step, threshold, limit)) {
            take(x, limit);
            return limit;
        }
        return addUntilPlanned(x, step, threshold, limit);
    }

    // True when the next `n` additions fall inside the run planned last (no threshold, no binade end on the
    // way), which most blocks do; take() then makes them.
    bool fits(double x, double step, double threshold, int64_t n) const noexcept
    {
        return x == plannedX && step == plannedStep && threshold == plannedThreshold && n <= uniformAdds && n > 0;
    }
    // Plans the run from x for this step and threshold (unless it is planned already) and answers how many
    // additions it holds; 0 when the next sample is an event or near zero, where additions are made plainly.
    int64_t prepare(double x, double step, double threshold) noexcept;
    bool isAt(double x) const noexcept { return x == plannedX; }
    void take(double& x, int64_t n) noexcept
    {
        x += static_cast<double>(n) * uniformAdd;
        uniformAdds -= n;
        plannedX = x;
    }

private:
    int64_t addUntilPlanned(double& x, double step, double threshold, int64_t limit) noexcept;
    void plan(double x, double step, double threshold) noexcept;

    // The plan for the last (x, step, threshold) seen: the next `uniformAdds` additions each add
    // `uniformAdd` and stay inside x's binade and below the threshold.
    double plannedX = std::numeric_limits<double>::quiet_NaN();
    double plannedStep = 0.0;
    double plannedThreshold = 0.0;
    double uniformAdd = 0.0;
    int64_t uniformAdds = 0;
};
