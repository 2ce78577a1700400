#pragma once

#include "Delay.h"

#include <memory>
#include <vector>

// A Delay with its host: fixed rate and tempo, stereo buffers, block-wise rendering.
struct Stereo
{
    std::vector<double> left, right;

    explicit Stereo(size_t n = 0) : left(n, 0.0), right(n, 0.0) {}
    size_t size() const { return left.size(); }
};

class DelayRig
{
public:
    explicit DelayRig(double rate = 44100.0, double tempo = 120.0) : rate(rate), tempo(tempo)
    {
        delay->setSampleRate(rate);
        delay->setSamplePerBeat(tempo, rate);
    }

    // Renders `in` through the delay in blocks of `block` frames (stereo, or mono when asked).
    Stereo render(const Stereo& in, int block = 512, int channels = 2)
    {
        Stereo out(in.size());
        for (size_t pos = 0; pos < in.size(); pos += static_cast<size_t>(block)) {
            const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), in.size() - pos));
            double* ins[] = {const_cast<double*>(in.left.data() + pos), const_cast<double*>(in.right.data() + pos)};
            double* outs[] = {out.left.data() + pos, out.right.data() + pos};
            beforeBlock();
            delay->process2(ins, outs, n, channels);
        }
        return out;
    }

    Stereo silence(double seconds) { return render(Stereo(frames(seconds))); }
    size_t frames(double seconds) const { return static_cast<size_t>(seconds * rate); }

    // What the engine does before every block: hand over the tempo.
    void beforeBlock() { delay->setSamplePerBeat(tempo, rate); }

    // Starts the transport as the engine does: sequencer and delay at the same position.
    void play(double ppq = 0.0)
    {
        delay->sequencer.play(ppq);
        delay->play(ppq);
    }

    double rate, tempo;
    std::unique_ptr<Delay> delay = std::make_unique<Delay>();
};
