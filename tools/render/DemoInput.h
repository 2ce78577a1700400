#pragma once
// The demo's input: four bars of a small stereo groove at the render tempo (kick, snare, hat and plucked notes on
// an eighth-note grid), so the echoes have something rhythmic to answer. Generated, the same on every run.

#include "InputSource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ondrel3::render {

class DemoInput : public InputSource
{
public:
    DemoInput(int rate, double tempo);

    int channels() const override { return 2; }
    int rate() const override { return rate_; }
    long long frames() const override { return static_cast<long long>(left_.size()); }
    long long read(float* interleaved, long long frames) override;

private:
    void addKick(size_t at);
    void addSnare(size_t at, uint32_t& noise);
    void addHat(size_t at, uint32_t& noise);
    void addPluck(size_t at, double frequency, double pan);

    int rate_;
    std::vector<float> left_;
    std::vector<float> right_;
    size_t position_ = 0;
};

} // namespace ondrel3::render
