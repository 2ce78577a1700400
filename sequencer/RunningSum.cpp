#include "RunningSum.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Below this the binade's ulp leaves the normal range, where flush-to-zero would spoil the sums.
constexpr double kSmallest = 0x1p-900;
// Binades that hold fewer additions than about this are crossed with plain additions: cheaper than planning.
constexpr double kPlainAdditions = 64.0;

uint64_t bitsOf(double x) noexcept
{
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double fromBits(uint64_t bits) noexcept
{
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

} // namespace

int64_t RunningSum::addUntilPlanned(double& x, double step, double threshold, int64_t limit) noexcept
{
    int64_t done = 0;
    while (done < limit && !(x >= threshold)) {
        if (x < kPlainAdditions * step) { // near zero: a handful of additions per binade
            x += step;
            ++done;
            continue;
        }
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

int64_t RunningSum::prepare(double x, double step, double threshold) noexcept
{
    if (!(x < threshold) || x < kPlainAdditions * step)
        return 0;
    if (x != plannedX || step != plannedStep || threshold != plannedThreshold)
        plan(x, step, threshold);
    return uniformAdds;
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
    if (!(step > 0.0) || !(x >= step) || !(x >= kSmallest) || !std::isfinite(x))
        return;

    // x = significand * ulp, with the significand (implicit bit included) in [2^52, 2^53).
    constexpr uint64_t kFraction = (uint64_t {1} << 52) - 1;
    const uint64_t bits = bitsOf(x);
    const auto exponent = static_cast<int64_t>(bits >> 52);
    const auto significand = static_cast<int64_t>((bits & kFraction) | (kFraction + 1));
    const double ulp = fromBits(static_cast<uint64_t>(exponent - 52) << 52);
    const double perUlp = fromBits(static_cast<uint64_t>(2098 - exponent) << 52); // 1 / ulp
    const double binadeEnd = fromBits(static_cast<uint64_t>(exponent + 1) << 52);

    const double stepInUlps = step * perUlp; // power-of-two scalings and the difference below are exact
    const auto whole = static_cast<int64_t>(stepInUlps);
    const double rest = stepInUlps - static_cast<double>(whole);
    int64_t add = whole + (rest > 0.5 ? 1 : 0);
    if (rest == 0.5) {
        // A tie rounds to the even multiple of the ulp; from an even x that is always the even one of
        // whole and whole + 1. From an odd x one plain addition comes first.
        if (significand % 2 != 0)
            return;
        add = whole % 2 == 0 ? whole : whole + 1;
    }
    if (add == 0) { // the step rounds away entirely: x never moves
        uniformAdd = 0.0;
        uniformAdds = std::numeric_limits<int64_t>::max();
        return;
    }

    // Additions after which x stays below the binade's end; the one that reaches it is made plainly.
    const int64_t ulpsToEnd = (int64_t {1} << 53) - significand;
    int64_t adds = (ulpsToEnd - 1) / add;
    if (threshold < binadeEnd) {
        // threshold lies inside the binade (it is above x), so it is a whole number of ulps away.
        const auto ulpsToThreshold = static_cast<int64_t>((threshold - x) * perUlp);
        adds = std::min(adds, (ulpsToThreshold + add - 1) / add);
    }
    uniformAdd = static_cast<double>(add) * ulp;
    uniformAdds = adds;
}
