// A frozen block: the feedback path and the frozen loop pass the same low-pass and high-pass, so their two
// pairs of filters run as one four-lane set. Bit for bit what the general path renders.
#include "ChunkScratch.h"
#include "ControlLaws.h"
#include "DelayFrozenLoop.h"
#include "OutputMix.h"
#include "QuadFilters.h"
#include "StereoSteadyTap.h"
#include "StereoFilters.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

bool Delay::frozenBlockFits(const BlockTracks& tracks, int n) const noexcept
{
    return freeze && !tracks.anyActive && tracks.nextDue >= n && StereoSteadyTap::applies(bufferL, bufferR) &&
           !pingPongFader.isRunning() && !freezeFader.isRunning() && !polarityFader.isRunning();
}

// One body, built for each instruction set: four-wide with AVX, two SSE2 pairs without. (Not GCC's
// target_clones: its load-time resolver crashes under the sanitizers.)
void Delay::renderFrozenBlock(double** in, double** out, int n, int channels) noexcept
{
    switch (instructions) {
    case InstructionSet::Avx512: renderFrozenBlockAvx512(in, out, n, channels); break;
    case InstructionSet::Avx: renderFrozenBlockAvx(in, out, n, channels); break;
    case InstructionSet::Sse2: renderFrozenLanes(in, out, n, channels); break;
    }
}

__attribute__((target("avx"))) void Delay::renderFrozenBlockAvx(double** in, double** out, int n, int channels) noexcept
{
    renderFrozenLanes(in, out, n, channels);
}

__attribute__((target("avx512f,avx512vl"))) void Delay::renderFrozenBlockAvx512(double** in, double** out, int n,
                                                                                int channels) noexcept
{
    renderFrozenLanes(in, out, n, channels);
}

__attribute__((always_inline)) inline void Delay::renderFrozenLanes(double** in, double** out, int n,
                                                                    int channels) noexcept
{
    using namespace ControlLaws;
    const bool stereo = channels == 2;
    const bool panned = pingPong && stereo;
    const double* __restrict inL = in[0];
    const double* __restrict inR = stereo ? in[1] : in[0];
    double* __restrict outL = out[0];
    double* __restrict outR = stereo ? out[1] : out[0];
    const bool isPlaying = playing, inverted = polarityInverted;

    // The four control smoothers in one set: feedback, filter, volume, dry/wet.
    const Quad targets(feedback, tune, volume, dryWet);
    const Quad smoothA(feedbackSmoother.a, tuneSmoother.a, volumeSmoother.a, dryWetSmoother.a);
    const Quad smoothB(feedbackSmoother.b, tuneSmoother.b, volumeSmoother.b, dryWetSmoother.b);
    Quad smoothed(feedbackSmoother.z, tuneSmoother.z, volumeSmoother.z, dryWetSmoother.z);
    const double rampTop = volume;
    if (captureLeft > 0)
        keepLoopAhead(n);

    StereoSteadyTap taps(bufferL, bufferR, n);
    LoopReader loop(*this);
    QuadLadder lowPass(lowPassL, lowPassR, freezeLowPassL, freezeLowPassR);
    QuadHighPass highPass(highPassL, highPassR, freezeHighPassL, freezeHighPassR);
    StereoHighPass dcBlock(dcBlockL, dcBlockR);
    const StereoPair dcCoefficient(kDcBlockCoefficient);
    double ramp = freezeRamp, fadeOut = freezeFade;
    double lastL = lastOutL, lastR = lastOutR, writtenL = lastWriteL, writtenR = lastWriteR;
    OutputMix output(*this);
    double filterKnob = NAN;
    Quad pole, poleFeedback, highPassCoefficients;

    // A chunk at a time, in two passes: the low-passes and high-passes first, then the clips, the DC blocker and
    // the mix. Each pass is a short chain of work per sample, so the processor overlaps many more samples than
    // it can in one long loop. A chunk is never longer than the delay: nothing the first pass reads is written
    // by the second in the same chunk.
    constexpr int kChunk = 64;
    const int chunk = std::clamp(taps.distance(), 1, kChunk);
    // What the first pass hands the second: the filtered lanes and the smoothed dry/wet knob of each sample.
    // One array, so the compiler keeps the first pass one loop.
    struct Filtered
    {
        Quad lanes;
        double mix;
    };
    ChunkScratch<Filtered, kChunk> filtered;
    // The second pass over samples from .. to - 1. `plain` (a std::bool_constant) says at compile time that the
    // block has nothing to honour but the mix: playing, the ramp at the volume, no inversion, no ping-pong. Most
    // frozen blocks are; their loop drops those tests.
    const bool plain = n > 0 && isPlaying && ramp >= rampTop && !inverted && !panned;
    if (plain)
        ramp = rampTop; // where the first sample's step would clip it
    const auto mixPass = [&](int from, int to, bool fading, double& oL, double& oR, auto plainConstant)
        __attribute__((always_inline))
    {
        constexpr bool kPlain = decltype(plainConstant)::value;
        for (int i = from; i < to; ++i) {
            const int k = i - from;
            const Quad& lanes = filtered[k].lanes;
            const StereoPair x = dcBlock.process(dcCoefficient, clipUnit(StereoPair(lanes.low())));
            const StereoPair wet = clipUnit(StereoPair(lanes.high()));
            double xL = x.left();
            double xR = x.right();
            if (!kPlain && inverted) {
                xL = -xL;
                xR = -xR;
            }
            writtenL = xL;
            writtenR = xR;
            taps.write(xL, xR);

            output.follow(filtered[k].mix);
            // Playing, the loop rises to the volume; stopped, it fades out.
            double vol = rampTop;
            if (!kPlain) {
                ramp += kFreezeRampStep;
                if (ramp >= rampTop)
                    ramp = rampTop;
                if (!isPlaying)
                    fadeOut = std::max(fadeOut - kFreezeFadeStep, 0.0);
                vol = isPlaying ? ramp : fadeOut;
            }

            output.mix(inL[i], inR[i], wet.left(), wet.right(), vol, !kPlain && panned, oL, oR);
            if (fading && loopFader.isRunning())
                loopFader.process(oL, oR);

            outL[i] = oL;
            outR[i] = oR;
        }
    };

    for (int start = 0; start < n;) {
        // Where the loop jumps back its crossfade starts from the output before: only at a chunk's start, and the
        // chunk ends before the loop's end.
        loop.jumpBackAtEnd(lastL, lastR);
        const int steady = loop.steadyReads(std::min(n - start, chunk));
        const int end = start + std::max(steady, 1);
        for (int i = start; i < end; ++i) {
            smoothed = targets * smoothB + smoothed * smoothA;
            double fb = smoothed[0];
            if (!isPlaying && fb > kStoppedFeedbackCap)
                fb = kStoppedFeedbackCap;
            double dL, dR;
            taps.read(dL, dR);
            const double t = smoothed[1];
            if (t != filterKnob) {
                filterKnob = t;
                const double p = CHighLifeFilter::pole(lowPassCutoff(t));
                pole = Quad(p);
                poleFeedback = Quad(p + p - 1.0);
                highPassCoefficients = Quad(highPassCoefficient(t));
            }
            double loopL, loopR;
            if (steady > 0)
                loop.readSteady(loopL, loopR);
            else
                loop.readAnywhere(loopL, loopR);
            // Lanes 0 and 1 go on through the DC blocker into the delay memory, 2 and 3 are the wet signal.
            const int k = i - start;
            filtered[k].lanes = highPass.processBeforeClip(
                highPassCoefficients,
                lowPass.lowPass(Quad(inL[i] + fb * dL, inR[i] + fb * dR, loopL, loopR), pole, poleFeedback));
            filtered[k].mix = smoothed[3];
        }

        double oL = lastL, oR = lastR;
        // The loop's crossfade only starts where a chunk starts.
        const bool fading = loopFader.isRunning();
        if (plain)
            mixPass(start, end, fading, oL, oR, std::true_type {});
        else
            mixPass(start, end, fading, oL, oR, std::false_type {});
        lastL = stereo ? oL : oR; // mono: one buffer, the later store wins
        lastR = oR;
        start = end;
    }

    feedbackSmoother.z = smoothed[0];
    tuneSmoother.z = smoothed[1];
    volumeSmoother.z = smoothed[2];
    dryWetSmoother.z = smoothed[3];
    freezeRamp = ramp;
    freezeFade = fadeOut;
    lastOutL = lastL;
    lastOutR = lastR;
    lastWriteL = writtenL;
    lastWriteR = writtenR;
}
