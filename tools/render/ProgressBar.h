#pragma once
// A one-line progress bar on standard error, drawn only when standard error is a terminal and the job is long.

#include <cstdio>

namespace ondrel3::render {

class ProgressBar
{
public:
    // `show` false draws nothing (not a terminal, or too short to be worth it).
    explicit ProgressBar(bool show) : show_(show) {}
    ~ProgressBar() { finish(); }

    void update(double fraction);
    void finish();

private:
    bool show_;
    int lastPercent_ = -1;
};

} // namespace ondrel3::render
