/*
 * Synthesizes the whole groove into two channel buffers in the constructor, then hands it out
 * piece by piece. The constructor walks an eighth-note grid and lets the add functions mix their
 * sounds into the buffers, so overlapping sounds sum. The snare and hat draw from one running
 * noise state, which makes the order of those calls part of the result. read() only copies and
 * moves a position forward; nothing here moves it back.
 */
#include "DemoInput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ondrel3::render {

namespace {
constexpr int kBars = 4;
constexpr int kEighthsPerBar = 8;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift32: a fixed noise sequence, so every demo is identical.
float nextNoise(uint32_t& state)
{
    // The state must start nonzero, since xorshift maps 0 to 0 for good. Dividing by 2^31 and
    // subtracting 1 brings the result to the range -1 to 1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

// Scale degrees of the plucks, one per eighth of a bar (0: rest).
constexpr double kPluckNotes[kEighthsPerBar] = {0, 440.0, 0, 659.25, 0, 587.33, 523.25, 0};
} // namespace

DemoInput::DemoInput(int rate, double tempo) : rate_(rate)
{
    // An eighth lasts 30 / tempo seconds: at 120 BPM and 44100 Hz that is 0.25 s or 11025 frames,
    // and the 32 eighths make 352800 frames, 8 s.
    const double eighth = 30.0 / tempo * rate; // frames per eighth note
    const size_t length = static_cast<size_t>(std::ceil(eighth * kEighthsPerBar * kBars));
    left_.assign(length, 0.0f);
    right_.assign(length, 0.0f);
    uint32_t noise = 0x1234567u;
    for (int bar = 0; bar < kBars; ++bar) {
        for (int step = 0; step < kEighthsPerBar; ++step) {
            // Rounded from the absolute step number, so errors do not add up. At 130 BPM and 44100
            // Hz an eighth is 10176.92 frames and step 10 starts at 101769, where ten rounded
            // eighths would give 101770.
            auto at = static_cast<size_t>(std::llround((bar * kEighthsPerBar + step) * eighth));
            if (step == 0 || step == 4)
                addKick(at);
            if (step == 2 || step == 6)
                addSnare(at, noise);
            if (step % 2 == 1)
                addHat(at, noise);
            // Plucks sound in bars 0 and 2 only. Steps 1 and 5 lean left, steps 3 and 6 lean
            // right.
            if (kPluckNotes[step] > 0 && bar % 2 == 0)
                addPluck(at, kPluckNotes[step], step % 4 == 1 ? 0.25 : 0.75);
        }
    }
}

// A sine whose pitch falls from 150 Hz to 50 Hz, decaying within about 200 ms.
void DemoInput::addKick(size_t at)
{
    double phase = 0;
    // Cuts the sound off at the end of the buffer, and to nothing when `at` lies beyond it; the
    // other add functions do the same.
    size_t n = std::min(left_.size() - std::min(at, left_.size()), static_cast<size_t>(0.3 * rate_));
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate_;
        // The phase is summed sample by sample because the pitch keeps changing; multiplying the
        // current pitch by the elapsed time would bend the sweep.
        phase += kTwoPi * (50.0 + 100.0 * std::exp(-t * 30.0)) / rate_;
        auto sample = static_cast<float>(0.5 * std::exp(-t * 15.0) * std::sin(phase));
        left_[at + i] += sample;
        right_[at + i] += sample;
    }
}

void DemoInput::addSnare(size_t at, uint32_t& noise)
{
    size_t n = std::min(left_.size() - std::min(at, left_.size()), static_cast<size_t>(0.15 * rate_));
    for (size_t i = 0; i < n; ++i) {
        double envelope = 0.3 * std::exp(-static_cast<double>(i) / rate_ * 30.0);
        // Each channel gets its own noise value, which makes the snare wide, while the hat puts
        // one value in both and stays centred.
        left_[at + i] += static_cast<float>(envelope * nextNoise(noise));
        right_[at + i] += static_cast<float>(envelope * nextNoise(noise));
    }
}

void DemoInput::addHat(size_t at, uint32_t& noise)
{
    size_t n = std::min(left_.size() - std::min(at, left_.size()), static_cast<size_t>(0.04 * rate_));
    float previous = 0;
    for (size_t i = 0; i < n; ++i) {
        float white = nextNoise(noise);
        float bright = white - previous; // a first difference keeps the highs
        previous = white;
        auto sample = static_cast<float>(0.08 * std::exp(-static_cast<double>(i) / rate_ * 120.0) * bright);
        left_[at + i] += sample;
        right_[at + i] += sample;
    }
}

// A sine with a quieter octave above it. The pan is linear: 0.25 sends three quarters of the level
// to the left and one quarter to the right.
void DemoInput::addPluck(size_t at, double frequency, double pan)
{
    size_t n = std::min(left_.size() - std::min(at, left_.size()), static_cast<size_t>(0.5 * rate_));
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate_;
        double tone = std::sin(kTwoPi * frequency * t) + 0.3 * std::sin(kTwoPi * 2 * frequency * t);
        double sample = 0.25 * std::exp(-t * 9.0) * tone;
        left_[at + i] += static_cast<float>(sample * (1.0 - pan));
        right_[at + i] += static_cast<float>(sample * pan);
    }
}

long long DemoInput::read(float* interleaved, long long frames)
{
    // Near the end fewer frames than asked for are copied, and once the position reaches the end
    // the answer is 0.
    long long n = std::min(frames, static_cast<long long>(left_.size() - position_));
    for (long long i = 0; i < n; ++i) {
        interleaved[2 * i] = left_[position_ + static_cast<size_t>(i)];
        interleaved[2 * i + 1] = right_[position_ + static_cast<size_t>(i)];
    }
    position_ += static_cast<size_t>(n);
    return n;
}

} // namespace ondrel3::render
