/*
 * Redraws one terminal line in place by starting each output with a carriage return.
 */
#include "ProgressBar.h"

#include <algorithm>

namespace ondrel3::render {

namespace {
constexpr int kWidth = 40;
}

void ProgressBar::update(double fraction)
{
    if (!show_)
        return;
    int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
    // Skips calls that would draw the same percentage; the initial -1 lets 0 % through.
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    int filled = percent * kWidth / 100;
    std::fprintf(stderr, "\rrendering [%.*s%*s] %3d%%", filled, "########################################",
                 kWidth - filled, "", percent);
    std::fflush(stderr);
}

void ProgressBar::finish()
{
    if (!show_ || lastPercent_ < 0)
        return;
    // Sixty blanks cover the bar's 57 characters.
    std::fprintf(stderr, "\r%*s\r", kWidth + 20, "");
    std::fflush(stderr);
    lastPercent_ = -1;
}

} // namespace ondrel3::render
