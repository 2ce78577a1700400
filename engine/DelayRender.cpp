// Block rendering of the delay line: the per-sample signal path.
#include "Delay.h"

#include "ChunkScratch.h"
#include "ControlLaws.h"
#include "DelayFrozenLoop.h"
#include "DenormalGuard.h"
#include "JumpTap.h"
#include "OutputMix.h"
#include "Quad.h"
#include "SteadyTap.h"
#include "StereoFilters.h"
#include "Truncate.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

namespace {
using namespace ControlLaws;

// The ladder's pole and pole feedback (p and 2p - 1) and the high-pass coefficient for filter knob t, for a
// double or a Quad of four knobs.
template <typename Lanes>
__attribute__((always_inline)) inline void coefficientsFor(const Lanes& t, Lanes& pole, Lanes& poleFeedback,
                                                           Lanes& highPass) noexcept
{
    pole = CHighLifeFilter::pole(lowPassCutoff(t));
    poleFeedback = pole + pole - 1.0;
    highPass = highPassCoefficient(t);
}

// What the feedback path's filters need from the smoothed filter knob.
struct FilterCoefficients
{
    FilterCoefficients() noexcept = default;
    explicit FilterCoefficients(const Delay::DerivedControls& derived) noexcept
        : pole(derived.pole), poleFeedback(derived.poleFeedback), highPass(derived.highPass)
    {}
    __attribute__((always_inline)) explicit FilterCoefficients(double t) noexcept
    {
        double p, f, h;
        coefficientsFor(t, p, f, h);
        pole = StereoPair(p);
        poleFeedback = StereoPair(f);
        highPass = StereoPair(h);
    }

    StereoPair pole, poleFeedback, highPass;
};

// The coefficients of a chunk of samples in which the filter knob glides, one sample per slot: worked out four
// samples side by side rather than at each sample, with the rounding of the scalar laws.
template <int Size>
class GlidingCoefficients
{
    static_assert(Size % 4 == 0);

public:
    // The knobs of `count` samples, in slots rounded up to a multiple of four (the spare ones are filled here).
    __attribute__((always_inline)) void workOut(double* knob, int count) noexcept
    {
        for (int k = count; k % 4 != 0; ++k)
            knob[k] = knob[count - 1];
        for (int k = 0; k < count; k += 4) {
            Quad p, f, h;
            coefficientsFor(Quad(knob[k], knob[k + 1], knob[k + 2], knob[k + 3]), p, f, h);
            p.toLanes(pole[k], pole[k + 1], pole[k + 2], pole[k + 3]);
            f.toLanes(poleFeedback[k], poleFeedback[k + 1], poleFeedback[k + 2], poleFeedback[k + 3]);
            h.toLanes(highPass[k], highPass[k + 1], highPass[k + 2], highPass[k + 3]);
        }
    }

    __attribute__((always_inline)) FilterCoefficients at(int k) const noexcept
    {
        FilterCoefficients c;
        c.pole = StereoPair(pole[k]);
        c.poleFeedback = StereoPair(poleFeedback[k]);
        c.highPass = StereoPair(highPass[k]);
        return c;
    }

private:
    alignas(64) double pole[Size];
    alignas(64) double poleFeedback[Size];
    alignas(64) double highPass[Size];
};
} // namespace

Delay::BlockTracks Delay::beginBlockTracks() noexcept
{
    BlockTracks tracks {};
    for (int j = 0; j < kNumTracks; ++j) {
        tracks.track[j] = sequencer.getStepTrack(j);
        tracks.anyActive = tracks.anyActive || tracks.track[j]->automationActive;
    }
    tracks.nextDue = nextDueSample(tracks);
    return tracks;
}

// The earliest sample offset among the messages at the tracks' cursors; none pending: never.
std::int64_t Delay::nextDueSample(const BlockTracks& tracks) noexcept
{
    std::int64_t due = INT64_MAX;
    for (int j = 0; j < kNumTracks; ++j)
        if (tracks.track[j]->fifoWrite > 0)
            due = std::min(due, tracks.track[j]->getFifoStep()[tracks.cursor[j]].sampleOffset);
    return due;
}

void Delay::takeDueStepMessages(int i, BlockTracks& tracks) noexcept
{
    for (int j = 0; j < kNumTracks; ++j) {
        StepTrack* track = tracks.track[j];
        if (track->fifoWrite == 0)
            continue;
        const StepMsg& msg = track->getFifoStep()[tracks.cursor[j]];
        if (msg.sampleOffset <= i) {
            tracks.taken = true;
            ++tracks.cursor[j];
            --track->fifoWrite;
            stepValue[j] = msg.value;
        }
    }
    tracks.nextDue = nextDueSample(tracks);
}

inline Delay::Controls Delay::currentControls() const noexcept
{
    return {StereoPair(feedback, tune), StereoPair(volume, dryWet), volume};
}

__attribute__((always_inline)) inline void Delay::declickOutput(double& left, double& right, bool frozen) noexcept
{
    if (pingPongFader.isRunning())
        pingPongFader.process(left, right);
    if (freezeFader.isRunning())
        freezeFader.process(left, right);
    if (frozen && loopFader.isRunning())
        loopFader.process(left, right);
}

inline void Delay::applyActiveTracks(const BlockTracks& tracks) noexcept
{
    if (tracks.track[2]->automationActive)
        setTimeF(clampUnit(stepValue[2]));
    if (tracks.track[0]->automationActive)
        setDryWet(clampUnit(stepValue[0]));
    if (tracks.track[4]->automationActive)
        setTune(clampUnit(stepValue[4]));
    if (tracks.track[1]->automationActive)
        setVolume(clampUnit(stepValue[1]));
    if (tracks.track[3]->automationActive)
        setFeedback(clampUnit(stepValue[3]));
}

void Delay::compactStepQueues(const BlockTracks& tracks) noexcept
{
    // Messages still pending at the end of a block (several steps started on its last sample)
    // move to the front of the queue: the next block reads from slot 0 again and must not
    // replay the ones already taken.
    if (!tracks.taken)
        return;
    for (int j = 0; j < kNumTracks; ++j) {
        StepTrack* track = tracks.track[j];
        const int taken = tracks.cursor[j];
        if (track->fifoWrite > 0 && taken > 0) {
            StepMsg* fifo = track->getFifoStep();
            std::copy(fifo + taken, fifo + taken + track->fifoWrite, fifo);
        }
    }
}

void Delay::useInstructionSet(InstructionSet set) noexcept
{
    instructions = set <= widestInstructionSet() ? set : widestInstructionSet();
}

void Delay::process2(double** in, double** out, int n, int channels, BlockEvents* events) noexcept
{
    DenormalGuard denormals;
    processFlushed(in, out, n, channels, events);
}

void Delay::processFlushed(double** in, double** out, int n, int channels, BlockEvents* events) noexcept
{
    switch (instructions) {
    case InstructionSet::Avx512: renderBlockAvx512(in, out, n, channels, events); break;
    case InstructionSet::Avx: renderBlockAvx(in, out, n, channels, events); break;
    case InstructionSet::Sse2: renderBlock(in, out, n, channels, events); break;
    }
}

__attribute__((target("avx"))) void Delay::renderBlockAvx(double** in, double** out, int n, int channels,
                                                          BlockEvents* events) noexcept
{
    renderBlock(in, out, n, channels, events);
}

__attribute__((target("avx512f,avx512vl"))) void Delay::renderBlockAvx512(double** in, double** out, int n,
                                                                          int channels, BlockEvents* events) noexcept
{
    renderBlock(in, out, n, channels, events);
}

__attribute__((always_inline)) inline void Delay::renderBlock(double** in, double** out, int n, int channels,
                                                              BlockEvents* events) noexcept
{
    if (n > 0)
        clearedSinceRender = 0;
    if (alwaysRunSeq || playing)
        sequencer.process(n);
    if (n > 0 && copyLoopPending) {
        // Freeze was switched on since the last block: the loop is taken at its first sample.
        captureLoop();
        copyLoopPending = false;
    }

    BlockTracks tracks = beginBlockTracks();
    std::int64_t eventsDue = events ? events->nextDue() : INT64_MAX;
    if (eventsDue >= n && frozenBlockFits(tracks, n)) {
        renderFrozenBlock(in, out, n, channels);
        return;
    }

    const bool stereo = channels == 2;
    const bool panned = pingPong && stereo;
    const double* __restrict inL = in[0];
    const double* __restrict inR = stereo ? in[1] : in[0];
    double* __restrict outL = out[0];
    double* __restrict outR = stereo ? out[1] : out[0];

    // Switches only change between blocks; so do the three switch declickers' starts.
    const bool isPlaying = playing, frozen = freeze, inverted = polarityInverted;
    const bool declicking = frozen || pingPongFader.isRunning() || freezeFader.isRunning() || polarityFader.isRunning();
    const bool plain = !declicking && !panned && !inverted && stereo;

    // The per-sample state lives in locals for the block and is stored back at its end: the
    // output and buffer stores could alias the members and would force a reload every sample.
    Controls controls = currentControls();
    SmootherPair feedbackAndTune(feedbackSmoother, tuneSmoother);
    SmootherPair volumeAndDryWet(volumeSmoother, dryWetSmoother);
    StereoLadder lowPass(lowPassL, lowPassR);
    StereoHighPass highPass(highPassL, highPassR), dcBlock(dcBlockL, dcBlockR);
    // The loop's filters only run while frozen.
    std::optional<StereoLadder> freezeLowPass;
    std::optional<StereoHighPass> freezeHighPass;
    if (frozen) {
        freezeLowPass.emplace(freezeLowPassL, freezeLowPassR);
        freezeHighPass.emplace(freezeHighPassL, freezeHighPassR);
    }
    const StereoPair dcCoefficient(kDcBlockCoefficient);
    double ramp = freezeRamp, fadeOut = freezeFade;
    double lastL = lastOutL, lastR = lastOutR, writtenL = lastWriteL, writtenR = lastWriteR;
    OutputMix output(*this);
    // Active tracks hold their controls at the step values. The setters give the same result
    // for the same value within a block, so they run at the block start (a knob may have moved
    // since the last block) and whenever a step value arrives, not at every sample.
    bool stepsToApply = true;
    // Derived from the smoothed knobs only when they move: once settled they stay put.
    // Kept from block to block too.
    double filterKnob = derived.filterKnob;
    FilterCoefficients filter(derived);

    // A sample's front end: the smoothed feedback and filter knob, the delayed samples and the low-pass's input,
    // which the low-pass then replaces by its output. What it hands on to the rest of the sample (the knob goes
    // to `knob`):
    struct Front
    {
        StereoPair signal;
        double dL, dR;
    };
    const auto front = [&](int i, auto& tapL, auto& tapR, double& knob) __attribute__((always_inline))
    {
        const StereoPair feedbackTune = feedbackAndTune.process(controls.feedbackTune);
        double fb = feedbackTune.left();
        if (!isPlaying && fb > kStoppedFeedbackCap)
            fb = kStoppedFeedbackCap;
        const double dL = tapL.read();
        const double dR = tapR.read();
        knob = feedbackTune.right();
        return Front {lowPass.withNoise(StereoPair(inL[i] + fb * dL, inR[i] + fb * dR)), dL, dR};
    };

    // The rest of sample i, once low-passed, with the filter coefficients of its knob: the high-passes into the
    // delay memory, the wet signal, the mix and the declickers. `plain` (a std::bool_constant) says at compile
    // time that the block has no switch to honour: not frozen, nothing to declick, no ping-pong, no inversion,
    // stereo. Most blocks are; their loop drops those tests.
    const auto rest = [&](int i, const Front& f, const FilterCoefficients& filter, auto& tapL, auto& tapR, auto plain)
        __attribute__((always_inline))
    {
        constexpr bool kPlain = decltype(plain)::value;
        double dL = f.dL;
        double dR = f.dR;
        const double dryL = inL[i];
        const double dryR = inR[i];
        const StereoPair &pole = filter.pole, &poleFeedback = filter.poleFeedback, &hp = filter.highPass;
        const StereoPair x = dcBlock.process(dcCoefficient, highPass.process(hp, f.signal));
        double xL = x.left();
        double xR = x.right();
        if (!kPlain && inverted) {
            xL = -xL;
            xR = -xR;
        }
        writtenL = xL;
        writtenR = xR;
        if (!kPlain && declicking && polarityFader.isRunning())
            polarityFader.process(xL, xR);
        tapL.write(xL);
        tapR.write(xR);

        // Wet signal: the delayed samples, or the frozen loop through the filter.
        if (!kPlain && frozen) {
            readFrozenLoop(dL, dR, lastL, lastR);
            const StereoPair wet =
                freezeHighPass->process(hp, freezeLowPass->lowPass(StereoPair(dL, dR), pole, poleFeedback));
            dL = wet.left();
            dR = wet.right();
        }

        // Gains.
        const StereoPair volumeDryWet = volumeAndDryWet.process(controls.volumeDryWet);
        double vol = volumeDryWet.left();
        output.follow(volumeDryWet.right());
        if (!kPlain && frozen && !isPlaying) {
            fadeOut = std::max(fadeOut - kFreezeFadeStep, 0.0);
            vol = fadeOut;
        }
        ramp += kFreezeRampStep;
        if (ramp >= controls.volume)
            ramp = controls.volume;
        if (!kPlain && frozen && isPlaying)
            vol = ramp;

        double oL, oR;
        output.mix(dryL, dryR, dL, dR, vol, !kPlain && panned, oL, oR);
        if (!kPlain && declicking)
            declickOutput(oL, oR, frozen);

        outL[i] = oL;
        outR[i] = oR;
        lastL = kPlain || stereo ? oL : oR; // mono: one buffer, the later store wins
        lastR = oR;
    };

    // One stretch of samples in which no step message arrives; the buffers are read and written through
    // `tapL` and `tapR`. Where the readers keep a fixed distance behind the writers, a chunk of fronts is worked
    // out before the rests: two short chains of work per sample, of which the processor overlaps many more
    // samples than of one long one. A chunk is never longer than that distance, so no front reads a slot a
    // rest of the same chunk writes. While the filter knob glides, the chunk's coefficients are worked out all
    // at once after the fronts, and the low-pass runs on its own between them and the rests.
    constexpr int kChunk = 64;
    ChunkScratch<Front, kChunk> fronts;
    ChunkScratch<double, kChunk> knobs;
    GlidingCoefficients<kChunk> gliding;
    const auto renderStretch = [&](int from, int to, auto& tapL, auto& tapR, auto plain) __attribute__((always_inline))
    {
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(tapL)>, DelayBuffer>) {
            for (int i = from; i < to; ++i) {
                double t;
                Front f = front(i, tapL, tapR, t);
                if (t != filterKnob)
                    filter = FilterCoefficients(filterKnob = t);
                f.signal = lowPass.stages(f.signal, filter.pole, filter.poleFeedback);
                rest(i, f, filter, tapL, tapR, plain);
            }
        } else {
            const int chunk = std::clamp(std::min(tapL.distance(), tapR.distance()), 1, kChunk);
            for (int start = from; start < to; start += chunk) {
                const int n = std::min(to - start, chunk);
                if (feedbackAndTune.rightRestsAt(controls.feedbackTune, filterKnob)) {
                    for (int k = 0; k < n; ++k) {
                        double unused;
                        Front f = front(start + k, tapL, tapR, unused);
                        f.signal = lowPass.stages(f.signal, filter.pole, filter.poleFeedback);
                        fronts[k] = f;
                    }
                    for (int k = 0; k < n; ++k)
                        rest(start + k, fronts[k], filter, tapL, tapR, plain);
                } else {
                    for (int k = 0; k < n; ++k)
                        fronts[k] = front(start + k, tapL, tapR, knobs[k]);
                    gliding.workOut(&knobs[0], n);
                    for (int k = 0; k < n; ++k) {
                        const FilterCoefficients c = gliding.at(k);
                        fronts[k].signal = lowPass.stages(fronts[k].signal, c.pole, c.poleFeedback);
                    }
                    for (int k = 0; k < n; ++k)
                        rest(start + k, fronts[k], gliding.at(k), tapL, tapR, plain);
                    filterKnob = knobs[n - 1];
                    filter = gliding.at(n - 1);
                }
            }
        }
    };

    // Events and step messages are taken (and Active tracks applied) at the first sample of a stretch; inside
    // it the buffers are read by plain indices whenever their readers only follow their writers.
    for (int i = 0; i < n;) {
        bool controlsMoved = false;
        if (i >= eventsDue) {
            events->applyDue(i);
            eventsDue = events->nextDue();
            controlsMoved = true;
        }
        if (i >= tracks.nextDue) {
            takeDueStepMessages(i, tracks);
            stepsToApply = true;
        }
        if (stepsToApply && tracks.anyActive) {
            applyActiveTracks(tracks);
            controlsMoved = true;
            stepsToApply = false;
        }
        if (controlsMoved)
            controls = currentControls();
        const std::int64_t due = std::min(tracks.nextDue, eventsDue);
        const int end = static_cast<int>(std::min<std::int64_t>(n, std::max<std::int64_t>(i + 1, due)));
        if (frozen && captureLeft > 0)
            keepLoopAhead(end - i);
        // A time change jumps the readers behind a short crossfade; read() serves only what the taps do not
        // (pitch mode, a reader between samples, the two sides out of step).
        while (i < end) {
            if (SteadyTap::applies(bufferL) && SteadyTap::applies(bufferR)) {
                SteadyTap tapL(bufferL, end - i), tapR(bufferR, end - i);
                if (plain)
                    renderStretch(i, end, tapL, tapR, std::true_type {});
                else
                    renderStretch(i, end, tapL, tapR, std::false_type {});
                i = end;
                continue;
            }
            if (!bufferL.pitchMode && !bufferR.pitchMode) {
                bufferL.startJumpIfDue();
                bufferR.startJumpIfDue();
            }
            const int fading = std::min(end - i, bufferL.jumpFader.samplesLeft());
            if (fading > 0 && JumpTap::applies(bufferL) && JumpTap::applies(bufferR) &&
                bufferR.jumpFader.samplesLeft() == bufferL.jumpFader.samplesLeft()) {
                JumpTap tapL(bufferL, fading), tapR(bufferR, fading);
                if (plain)
                    renderStretch(i, i + fading, tapL, tapR, std::true_type {});
                else
                    renderStretch(i, i + fading, tapL, tapR, std::false_type {});
                i += fading;
            } else {
                const int crossfaded = std::min(end, i + std::max(1, bufferL.jumpFader.getLength()));
                if (plain)
                    renderStretch(i, crossfaded, bufferL, bufferR, std::true_type {});
                else
                    renderStretch(i, crossfaded, bufferL, bufferR, std::false_type {});
                i = crossfaded;
            }
        }
    }

    freezeRamp = ramp;
    freezeFade = fadeOut;
    lastOutL = lastL;
    lastOutR = lastR;
    lastWriteL = writtenL;
    lastWriteR = writtenR;
    derived.filterKnob = filterKnob;
    derived.pole = filter.pole.left();
    derived.poleFeedback = filter.poleFeedback.left();
    derived.highPass = filter.highPass.left();
    compactStepQueues(tracks);
}
