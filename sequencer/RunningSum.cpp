#include "RunningSum.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this the binade's ulp leaves the normal range, where flush-to-zero would spoil the sums.
constexpr double kSmallest = 0x1p-900;

} // namespace

int64_t RunningSum::addUntil(double& x, double step, double threshold, int64_t limit) noexcept
{
    int64_t done = 0;
    while (done < limit && !(x >= threshold)) {
        if (x != plannedX || step != plannedStep || threshold != plannedThreshold)
            plan(x, step, threshold);
        if (uniformAdds > 0) {
            const int64_t k = std::min(uniformAdds, limit - done);
            x += static_cast<double>(k) * uniformAdd;
            uniformAdds -= k;
            done += k;
            plannedX = x;
        } else {
            x += step;
            ++done;
            plannedX = std::numeric_limits<double>::quiet_NaN();
        }
    }
    return done;
}

void RunningSum::plan(double x, double step, double threshold) noexcept
{
    plannedX = x;
    plannedStep = step;
    plannedThreshold = threshold;
    uniformAdds = 0;
    if (step == 0.0) {
        uniformAdd = 0.0;
        uniformAdds = std::numeric_limits<int64_t>::max();
        return;
    }
    // Near zero (x below the step) every addition may change the binade; other odd values are left to
    // plain additions too.
    if (!(step > 0.0) || !(x >= step) || !(x >= kSmallest) || !std::isfinite(x))
        return;

    int exponent = 0;
    std::frexp(x, &exponent); // x in [2^(exponent-1), 2^exponent)
    const double binadeEnd = std::ldexp(1.0, exponent);
    const double ulp = std::ldexp(1.0, exponent - 53);
    const double stepInUlps = step / ulp; // power-of-two scalings and the differences below are exact
    const double whole = std::floor(stepInUlps);
    const double rest = stepInUlps - whole;
    auto add = static_cast<int64_t>(whole) + (rest > 0.5 ? 1 : 0);
    if (rest == 0.5) {
        // A tie rounds to the even multiple of the ulp; from an even x that is always the even one of
        // whole and whole + 1. From an odd x one plain addition comes first.
        if (static_cast<int64_t>(x / ulp) % 2 != 0)
            return;
        add = static_cast<int64_t>(whole) % 2 == 0 ? static_cast<int64_t>(whole) : static_cast<int64_t>(whole) + 1;
    }
    if (add == 0) { // the step rounds away entirely: x never moves
        uniformAdd = 0.0;
        uniformAdds = std::numeric_limits<int64_t>::max();
        return;
    }

    // Additions after which x stays below the binade's end; the one that reaches it is made plainly.
    const auto ulpsToEnd = static_cast<int64_t>((binadeEnd - x) / ulp);
    int64_t adds = (ulpsToEnd - 1) / add;
    if (threshold < binadeEnd) {
        // threshold lies inside the binade (it is above x), so it is a whole number of ulps away.
        const auto ulpsToThreshold = static_cast<int64_t>((threshold - x) / ulp);
        adds = std::min(adds, (ulpsToThreshold + add - 1) / add);
    }
    uniformAdd = static_cast<double>(add) * ulp;
    uniformAdds = adds;
}
