// Renders a click train through the delay line with its start settings ("1/8" at 120 BPM,
// feedback 0.25) into a WAV file, and prints where the echoes of the first click land.
#include "Delay.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRate = 44100;
constexpr int kClickEvery = 2 * kRate; // one click each two seconds, three in all
constexpr int kFirstClick = kRate / 2; // the controls glide in from 0 after activation
constexpr int kLength = kFirstClick + 3 * kClickEvery;
constexpr double kEchoThreshold = 0.005;

std::vector<double> render(std::vector<double>& left, std::vector<double>& right)
{
    Delay delay;
    delay.setSampleRate(kRate);
    std::vector<double> outLeft(left.size()), outRight(left.size());
    const int block = 512;
    for (size_t pos = 0; pos < left.size(); pos += block) {
        const int n = static_cast<int>(std::min<size_t>(block, left.size() - pos));
        double* in[] = {left.data() + pos, right.data() + pos};
        double* out[] = {outLeft.data() + pos, outRight.data() + pos};
        delay.setSamplePerBeat(120.0, kRate);
        delay.process2(in, out, n, 2);
    }
    right = outRight;
    return outLeft;
}

bool writeWav(const char* path, const std::vector<double>& left, const std::vector<double>& right)
{
    SF_INFO info {};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE* file = sf_open(path, SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "delay-demo: cannot write %s: %s\n", path, sf_strerror(nullptr));
        return false;
    }
    std::vector<double> frames;
    frames.reserve(2 * left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        frames.push_back(left[i]);
        frames.push_back(right[i]);
    }
    sf_writef_double(file, frames.data(), static_cast<sf_count_t>(left.size()));
    sf_close(file);
    return true;
}

// Each run of samples above the threshold after the click is one echo (with the filter's
// ringing over the next 10 ms); its loudest sample is where it lands.
void printEchoes(const std::vector<double>& out)
{
    std::printf("echoes of the first click (threshold %.3f):\n", kEchoThreshold);
    const size_t click = kFirstClick;
    const size_t end = click + kClickEvery;
    size_t i = click + 100; // past the click itself
    int count = 0;
    while (i < end) {
        if (std::fabs(out[i]) < kEchoThreshold) {
            ++i;
            continue;
        }
        size_t loudest = i;
        for (; i < end && std::fabs(out[i]) >= kEchoThreshold / 10; ++i)
            if (std::fabs(out[i]) > std::fabs(out[loudest]))
                loudest = i;
        i = std::max(i, loudest + kRate / 100); // the filter's ringing belongs to this echo
        const size_t after = loudest - click;
        std::printf("  echo %d: %8.2f ms  %6zu samples  level %.4f\n", ++count, 1000.0 * after / kRate, after,
                    std::fabs(out[loudest]));
    }
}
} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "out/delay-demo.wav";
    std::vector<double> left(kLength, 0.0), right(kLength, 0.0);
    for (int i = kFirstClick; i < kLength; i += kClickEvery)
        left[static_cast<size_t>(i)] = right[static_cast<size_t>(i)] = 0.9;

    const std::vector<double> outLeft = render(left, right);
    if (!writeWav(path, outLeft, right))
        return 1;
    std::printf("delay-demo: rendered %d clicks, %.1f s at %d Hz, \"1/8\" at 120 BPM (11025 samples), into %s\n",
                (kLength - kFirstClick) / kClickEvery, static_cast<double>(kLength) / kRate, kRate, path);
    printEchoes(outLeft);
    return 0;
}
