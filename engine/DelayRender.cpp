// Block rendering of the delay line: the per-sample signal path.
#include "Delay.h"

#include "DenormalGuard.h"
#include "Truncate.h"

#include <algorithm>

namespace
{
constexpr double kStoppedFeedbackCap = 0.95; // transport running lifts the cap to 1
constexpr double kDcBlockCoefficient = 0.001;
constexpr double kFreezeFadeStep = 0.0001;
constexpr double kFreezeRampStep = 0.0002;
constexpr double kPingPongGlidePerSecond = 100.0; // the pan glide lasts 10 ms

// Step values are applied clamped to 0..1; a NaN one holds the control at 0.
inline double clampUnit(double x) noexcept
{
    return x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0;
}

// Filter knob t below the middle closes the low-pass from fully open down to 0.015625.
inline double lowPassCutoff(double t) noexcept
{
    double lp = std::min(1.95 * t, 1.0);
    lp = 0.25 + 0.75 * lp;
    lp = lp * lp * lp;
    return lp < 0.01 ? 0.01 : lp;
}

// Filter knob t above the middle raises the high-pass coefficient from 0 to 0.09375.
inline double highPassCoefficient(double t) noexcept
{
    const double above = std::max(t - 0.5, 0.0);
    return above * above * 0.375;
}
} // namespace

Delay::BlockTracks Delay::beginBlockTracks() noexcept
{
    BlockTracks tracks{};
    for (int j = 0; j < kNumTracks; ++j)
    {
        tracks.track[j] = sequencer.getStepTrack(j);
        tracks.anyActive = tracks.anyActive || tracks.track[j]->automationActive;
    }
    return tracks;
}

inline void Delay::takeDueStepMessages(int i, BlockTracks& tracks) noexcept
{
    for (int j = 0; j < kNumTracks; ++j)
    {
        StepTrack* track = tracks.track[j];
        if (track->fifoWrite == 0)
            continue;
        const StepMsg& msg = track->getFifoStep()[tracks.cursor[j]];
        if (msg.sampleOffset <= i)
        {
            ++tracks.cursor[j];
            --track->fifoWrite;
            stepValue[j] = msg.value;
        }
    }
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
    for (int j = 0; j < kNumTracks; ++j)
    {
        StepTrack* track = tracks.track[j];
        const int taken = tracks.cursor[j];
        if (track->fifoWrite > 0 && taken > 0)
        {
            StepMsg* fifo = track->getFifoStep();
            std::copy(fifo + taken, fifo + taken + track->fifoWrite, fifo);
        }
    }
}

inline void Delay::readFrozenLoop(double& dL, double& dR, double lp, double hp) noexcept
{
    if (loopPos >= loopEnd)
    {
        loopPos -= loopLength;
        loopFader.setFadeOutBuffer(static_cast<float>(lastOutL), static_cast<float>(lastOutR));
        loopFader.start();
    }
    const auto k = static_cast<std::size_t>(truncToInt(loopPos) & (loopCapacity - 1));
    dL = loopBuffer[0][k];
    dR = loopBuffer[1][k];
    loopPos += 1.0;
    dL = freezeLowPassL.work(dL, lp, 0.0, CHighLifeFilter::kLowPass);
    dR = freezeLowPassR.work(dR, lp, 0.0, CHighLifeFilter::kLowPass);
    dL = IIR_doIIRhigh(freezeHighPassL, hp, dL);
    dR = IIR_doIIRhigh(freezeHighPassR, hp, dR);
}

void Delay::process2(double** in, double** out, int n, int channels) noexcept
{
    DenormalGuard denormals;
    if (alwaysRunSeq || playing)
        sequencer.process(n);

    const std::int32_t period = std::max({delayTime, minPingPongPeriod, std::int32_t{1}});
    const double fadeStep = kPingPongGlidePerSecond / sampleRate;
    BlockTracks tracks = beginBlockTracks();
    std::int32_t untilSideChange = samplesUntilSideChange(period);

    const bool stereo = channels == 2;
    const bool panned = pingPong && stereo;
    const double* inL = in[0];
    const double* inR = stereo ? in[1] : in[0];
    double* outL = out[0];
    double* outR = stereo ? out[1] : out[0];

    for (int i = 0; i < n; ++i)
    {
        if (copyLoopPending)
        {
            captureLoop();
            copyLoopPending = false;
        }
        takeDueStepMessages(i, tracks);
        if (tracks.anyActive)
            applyActiveTracks(tracks);

        // Feedback path into the delay memory.
        double fb = feedbackSmoother.process(feedback);
        if (!playing && fb > kStoppedFeedbackCap)
            fb = kStoppedFeedbackCap;
        double dL = bufferL.read();
        double dR = bufferR.read();
        const double dryL = inL[i];
        const double dryR = inR[i];
        double xL = dryL + fb * dL;
        double xR = dryR + fb * dR;
        const double t = tuneSmoother.process(tune);
        const double lp = lowPassCutoff(t);
        xL = lowPassL.work(xL, lp, 0.0, CHighLifeFilter::kLowPass);
        xR = lowPassR.work(xR, lp, 0.0, CHighLifeFilter::kLowPass);
        const double hp = highPassCoefficient(t);
        xL = IIR_doIIRhigh(highPassL, hp, xL);
        xR = IIR_doIIRhigh(highPassR, hp, xR);
        xL = IIR_doIIRhigh(dcBlockL, kDcBlockCoefficient, xL);
        xR = IIR_doIIRhigh(dcBlockR, kDcBlockCoefficient, xR);
        if (polarityInverted)
        {
            xL = -xL;
            xR = -xR;
        }
        lastWriteL = xL;
        lastWriteR = xR;
        if (polarityFader.isRunning())
            polarityFader.process(xL, xR);
        bufferL.write(xL);
        bufferR.write(xR);

        if (freeze)
            readFrozenLoop(dL, dR, lp, hp);

        // Gains.
        double vol = volumeSmoother.process(volume);
        const double dw = dryWetSmoother.process(dryWet);
        const double dryGain = std::min(2.0 * (1.0 - dw), 1.0);
        const double wetGain = std::min(2.0 * dw, 1.0);
        if (freeze && !playing)
        {
            freezeFade = std::max(freezeFade - kFreezeFadeStep, 0.0);
            vol = freezeFade;
        }
        freezeRamp += kFreezeRampStep;
        if (freezeRamp >= volume)
            freezeRamp = volume;
        if (freeze && playing)
            vol = freezeRamp;

        // Ping-pong side changes every period samples.
        if (untilSideChange == 0)
        {
            pingPongSide = !pingPongSide;
            pingPongFade = 1.0;
            pingPongCounter = 0;
            untilSideChange = period;
        }

        double oL, oR;
        if (!panned)
        {
            oL = dryGain * dryL + dL * vol * wetGain;
            oR = dryGain * dryR + dR * vol * wetGain;
        }
        else
        {
            const double f = pingPongFade;
            const double towards = f * vol * wetGain * dL;
            const double away = (1.0 - f) * vol * wetGain * dL;
            oL = dryGain * dryL + (pingPongSide ? away : towards);
            oR = dryGain * dryR + (pingPongSide ? towards : away);
        }
        pingPongFade = std::max(pingPongFade - fadeStep, 0.0);

        if (pingPongFader.isRunning())
            pingPongFader.process(oL, oR);
        if (freezeFader.isRunning())
            freezeFader.process(oL, oR);
        if (freeze && loopFader.isRunning())
            loopFader.process(oL, oR);

        outL[i] = oL;
        outR[i] = oR;
        lastOutL = outL[i];
        lastOutR = outR[i];
        ++pingPongCounter;
        --untilSideChange;
    }
    compactStepQueues(tracks);
}
