#pragma once

#include "BlockEvents.h"
#include "CHighLifeFilter.h"
#include "CParamSmooth.h"
#include "Crossfader2.h"
#include "DelayBuffer.h"
#include "IIRFilters.h"
#include "InstructionSet.h"
#include "StereoPair.h"
#include "StepSequencer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The stereo delay effect: feedback path (low-pass, high-pass, DC blocker, polarity) into two
// pitch-shifting delay buffers, a frozen loop, dry/wet mix, ping-pong panning and declicking.
// It owns the five-track step sequencer whose step values drive five of its controls sample
// by sample (track k: 0 dry/wet, 1 volume, 2 time, 3 feedback, 4 filter).
//
// Everything is allocated at construction and when the sample rate is set; process2 allocates nothing and
// takes no lock.
class Delay
{
public:
    static constexpr int kNumTracks = 5;
    // The delay memory holds one 4-beat bar at 40 BPM at every rate up to 192 kHz; never less than it did
    // when it had one size for all rates.
    static constexpr double kLongestBarSeconds = 6.0;
    static constexpr double kHighestSizedRate = 192000.0;
    static constexpr std::int32_t kSmallestCapacity = 131072;
    static constexpr std::int32_t capacityFor(double rate) noexcept
    {
        const double sized = rate > kHighestSizedRate ? kHighestSizedRate : rate;
        const double longest = sized > 0.0 ? kLongestBarSeconds * sized : 0.0;
        const auto capacity = static_cast<std::int32_t>(longest) + 1; // room for a distance of `longest`
        return capacity > kSmallestCapacity ? capacity : kSmallestCapacity;
    }
    static constexpr double kStoppedFeedbackCap = 0.95; // a running transport lifts the cap to 1
    static constexpr std::int64_t kEndlessTail = -1;

    Delay();
    Delay(const Delay&) = delete;
    Delay& operator=(const Delay&) = delete;

    void setDryWet(double x) noexcept { dryWet = x; }
    void setVolume(double x) noexcept { volume = x; }
    void setFeedback(double x) noexcept { feedback = x; }
    void setTune(double x) noexcept { tune = x; }
    void setTimeF(double x) noexcept;
    // The delay in samples (before rounding and the minimum) the time law gives control value x.
    double timeFor(double x) const noexcept;
    void setTime(int samples) noexcept;
    void setSync(bool on) noexcept;
    // Main thread (activation): also sizes the delay memory for the rate, allocating when its size changes.
    void setSampleRate(double rate);
    void setSamplePerBeat(double newTempo, double rate) noexcept;
    void update() noexcept { setTimeF(timeValue); }
    void setPingPong(bool on) noexcept;
    void inversePolarity(bool on) noexcept;
    void setFreeze(bool on) noexcept;
    void setPitchActive(bool on) noexcept;
    void play(double ppq) noexcept;
    void stop() noexcept;

    // Samples after the input falls silent until the echoes are below -120 dB, or kEndlessTail when the
    // repeats can sustain (freeze, feedback reaching 1 while playing, a fully open low-pass).
    std::int64_t tailSamples() const noexcept;
    // Bytes of audio memory: both delay rings and the frozen loop.
    std::size_t memoryBytes() const noexcept;

    // True when a block of silent input would leave everything but the buffers' contents as it is: smoothers
    // at rest, no crossfade or glide, no loop to capture or play, no Active lane clocked. What the buffers
    // would still receive then is the filters' dither and echoes already below -120 dB.
    bool isSettled() const noexcept;
    bool smoothersAtRest() const noexcept;
    // Stands in for process2 on a block of silent input once the delay line is settled and its echoes have
    // died away: the output is silence, and the clocks (sequencer, ping-pong, buffer positions) move on
    // exactly as rendering would have moved them.
    void skip(int n) noexcept;

    // Renders n frames. channels is 1 or 2; with 1, in[0]/out[0] serve both sides.
    // in and out may be the same buffers. `events` are applied at their samples, before the step messages due
    // at the same sample.
    void process2(double** in, double** out, int n, int channels, BlockEvents* events = nullptr) noexcept;
    // process2 for a caller that flushes denormals for the whole block itself (holds a DenormalGuard): switching
    // the processor's mode is among the dearest single instructions of a block, once a block is enough.
    void processFlushed(double** in, double** out, int n, int channels, BlockEvents* events) noexcept;
    // The instruction set process2 renders with: the widest the processor runs, unless a narrower one is asked
    // for (a wider one than it runs is not taken).
    void useInstructionSet(InstructionSet set) noexcept;
    InstructionSet instructionSet() const noexcept { return instructions; }

    std::int32_t delayTime = 0;
    double feedback = 0.0;
    double volume = 0.0;
    double dryWet = 0.0;
    std::int32_t sampleRate = 44100;
    double tempo = 120.0;
    bool sync = true;
    double tune = 0.5;
    double samplePerBeat = 22050.0;
    double timeValue = 0.5;
    bool pingPong = false;
    bool pingPongSide = false;
    double pingPongFade = 0.0;
    tbiquad highPassL, highPassR;
    tbiquad dcBlockL, dcBlockR;
    bool polarityInverted = false;
    CHighLifeFilter lowPassL, lowPassR;
    CHighLifeFilter freezeLowPassL, freezeLowPassR;
    tbiquad freezeHighPassL, freezeHighPassR;
    DelayBuffer bufferL {capacityFor(44100.0)};
    DelayBuffer bufferR {capacityFor(44100.0)};
    CParamSmooth volumeSmoother {4.0, 44100.0};
    CParamSmooth feedbackSmoother {4.0, 44100.0};
    CParamSmooth dryWetSmoother {4.0, 44100.0};
    CParamSmooth tuneSmoother {4.0, 44100.0};
    Crossfader2 pingPongFader;
    double lastOutL = 0.0, lastOutR = 0.0;
    Crossfader2 polarityFader;
    double lastWriteL = 0.0, lastWriteR = 0.0;
    Crossfader2 freezeFader;
    Crossfader2 loopFader;
    StepSequencer sequencer;
    double stepValue[kNumTracks] = {0.5, 1.0, 0.5, 0.5, 0.5};
    std::int32_t pingPongCounter = 0;
    bool alwaysRunSeq = false;
    bool playing = false;
    bool freeze = false;
    bool timeFreeze = true;
    double freezeFade = 0.0;
    double freezeRamp = 0.0;
    std::vector<double> loopBuffer[2];
    std::int32_t loopCapacity = bufferL.capacity;
    double loopPos = 0.0;
    double loopLength = 11025.0;
    double loopEnd = 0.0;
    bool copyLoopPending = false;
    std::int32_t minPingPongPeriod = 2205;

private:
    static constexpr double kDcBlockCoefficient = 0.001;
    static constexpr double kFreezeFadeStep = 0.0001;
    static constexpr double kFreezeRampStep = 0.0002;

    // The sequencer tracks as one block sees them, with a read cursor per step queue.
    struct BlockTracks
    {
        StepTrack* track[kNumTracks];
        int cursor[kNumTracks];
        bool anyActive;
        bool taken;           // a message was taken in this block
        std::int64_t nextDue; // sample of the next message to take
    };

    // The four smoothed controls as a block reads them, paired as they are smoothed.
    struct Controls
    {
        StereoPair feedbackTune, volumeDryWet;
        double volume; // unsmoothed: the frozen loop's level ramps up to it
    };

    Controls currentControls() const noexcept;
    void declickOutput(double& left, double& right, bool frozen) noexcept;
    std::int32_t minimumDelayTime() const noexcept;

public:
    // Filter coefficients and mix gains as derived from the smoothed knobs, kept from block to block: they
    // change only when the knobs move.
    struct DerivedControls
    {
        double filterKnob, pole, poleFeedback, highPass;
        double mixKnob, dryGain, wetGain;
    };

private:
    DerivedControls derived {NAN, 0.0, 0.0, 0.0, NAN, 0.0, 0.0};
    // Samples to the next ping-pong side change as a block left them, for the counter and period then.
    std::int32_t sideChangeCounter = -1, sideChangePeriod = 0, sideChangeUntil = 0;
    std::int32_t sideChangeStart(std::int32_t period) const noexcept
    {
        return pingPongCounter == sideChangeCounter && period == sideChangePeriod ? sideChangeUntil
                                                                                  : samplesUntilSideChange(period);
    }
    void sideChangeEnd(std::int32_t period, std::int32_t until) noexcept
    {
        sideChangeCounter = pingPongCounter;
        sideChangePeriod = period;
        sideChangeUntil = until;
    }

    // What the time law read at the last tempo update, and whether that update set no delay time (a time
    // below the minimum is set again at every update, restarting a pitch glide).
    struct TempoUpdate
    {
        double tempo, rate, samplePerBeat, timeValue;
        std::int32_t delayTime;
        bool sync, freeze, timeFreeze, setNoTime;
        bool operator==(const TempoUpdate&) const = default;
    };
    TempoUpdate tempoUpdateFor(double newTempo, double rate, bool setNoTime) const noexcept;
    TempoUpdate lastTempoUpdate {};
    std::uint64_t timeSets = 0; // setTime calls that handed the buffers a time
    double reach(double knob, double smoothed, int track) const noexcept;
    double longestDelayTime() const noexcept;
    void captureLoop() noexcept;
    // The loop is the delay memory as it stood at the capture, copied a stretch at a time: before each
    // stretch, the slots the loop will read in it and those the writer will overwrite in it.
    void keepLoopAhead(int samples) noexcept;
    void copyToLoop(std::int64_t first, std::int64_t count, std::int64_t written) noexcept;
    void finishCapture() noexcept;
    void resizeMemory(std::int32_t capacity);
    std::int32_t clearedSinceRender = 0; // slots skip() has cleared since process2 last wrote the memory
    std::int32_t captureStart = 0;       // the writer's slot at the capture
    std::int32_t captureLeft = 0;        // slots the writer has yet to reach since the capture
    BlockTracks beginBlockTracks() noexcept;
    static std::int64_t nextDueSample(const BlockTracks& tracks) noexcept;
    void takeDueStepMessages(int i, BlockTracks& tracks) noexcept;
    void applyActiveTracks(const BlockTracks& tracks) noexcept;
    void compactStepQueues(const BlockTracks& tracks) noexcept;
    void readFrozenLoop(double& dL, double& dR, double lastL, double lastR) noexcept;
    class LoopReader;
    class OutputMix;
    // A frozen block with nothing but the loop's own crossfade to declick, buffers that only follow their
    // writers and no step messages: the feedback path's and the loop's filters run as one four-lane set.
    bool frozenBlockFits(const BlockTracks& tracks, int n) const noexcept;
    void renderFrozenBlock(double** in, double** out, int n, int channels) noexcept;
    void renderFrozenBlockAvx(double** in, double** out, int n, int channels) noexcept;
    void renderFrozenBlockAvx512(double** in, double** out, int n, int channels) noexcept;
    void renderFrozenLanes(double** in, double** out, int n, int channels) noexcept;
    // process2's body, built for each instruction set.
    void renderBlock(double** in, double** out, int n, int channels, BlockEvents* events) noexcept;
    void renderBlockAvx(double** in, double** out, int n, int channels, BlockEvents* events) noexcept;
    void renderBlockAvx512(double** in, double** out, int n, int channels, BlockEvents* events) noexcept;
    InstructionSet instructions = widestInstructionSet();
    std::int32_t samplesUntilSideChange(std::int32_t period) const noexcept;
    // Samples between ping-pong side changes, and how far the pan glide moves per sample (it lasts 10 ms).
    std::int32_t pingPongPeriod() const noexcept { return std::max({delayTime, minPingPongPeriod, std::int32_t {1}}); }
    double pingPongFadeStep() const noexcept { return 100.0 / sampleRate; }
    void skipPingPong(int n) noexcept;
    void skipStepMessages(int n) noexcept;
};
