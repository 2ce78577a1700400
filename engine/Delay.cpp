#include "Delay.h"

#include "Truncate.h"

#include <algorithm>
#include <cstdint>

namespace {
// Beats of the eleven synced times, "1/128" .. "1"; the triplets divide by three after
// multiplying so that they match the tempo grid exactly.
struct SyncStep
{
    double beats;
    double divisor;
};
constexpr SyncStep kSyncSteps[] = {
    {0.03125, 1.0}, {0.0625, 1.0}, {0.125, 1.0}, {0.25, 1.0}, {1.0, 3.0}, {0.5, 1.0},
    {2.0, 3.0},     {1.0, 1.0},    {4.0, 3.0},   {2.0, 1.0},  {4.0, 1.0},
};
constexpr int kNumSyncSteps = sizeof(kSyncSteps) / sizeof(kSyncSteps[0]);

constexpr double kTrackDefaults[Delay::kNumTracks] = {0.5, 1.0, 0.5, 0.5, 0.5};
} // namespace

Delay::Delay()
{
    setTimeF(0.5);
    loopLength = delayTime;
    volume = 0.75;
    dryWet = 0.5;
    feedback = 0.25;
    for (auto& loop : loopBuffer)
        loop.assign(static_cast<std::size_t>(loopCapacity), 0.0);
    sequencer.setNbTrack(kNumTracks);
    for (int k = 0; k < kNumTracks; ++k)
        sequencer.getStepTrack(k)->setAllDefaultValue(kTrackDefaults[k], true);
}

std::int32_t Delay::minimumDelayTime() const noexcept
{
    // 7.8 ms, rounded: 344 samples at 44.1 kHz.
    return truncToInt(0.0078 * sampleRate + 0.5);
}

double Delay::timeFor(double x) const noexcept
{
    if (sync) {
        const std::int32_t k = truncToInt(10.0 * x);
        return (k >= 0 && k < kNumSyncSteps) ? kSyncSteps[k].beats * samplePerBeat / kSyncSteps[k].divisor : 0.0;
    }
    const double m = minimumDelayTime();
    return m + x * x * x * (4.0 * samplePerBeat - m);
}

void Delay::setTimeF(double x) noexcept
{
    if (x != x)
        x = 0.0; // a NaN control would otherwise stick in timeValue and the loop length
    const double t = timeFor(x);
    if (sync) {
        timeValue = truncToInt(10.0 * x) / 10.0;
        if (truncToInt(t) != delayTime)
            setTime(truncToInt(t));
    } else {
        setTime(truncToInt(t));
        timeValue = x;
    }
    if (!(timeFreeze && freeze))
        loopLength = t;
}

void Delay::setTime(int samples) noexcept
{
    if (samples == delayTime)
        return;
    ++timeSets;
    samples = std::max(samples, minimumDelayTime());
    delayTime = samples;
    bufferL.setNewDelayTime(samples);
    bufferR.setNewDelayTime(samples);
}

void Delay::setSync(bool on) noexcept
{
    sync = on;
    setTimeF(timeValue);
}

void Delay::setSampleRate(double rate)
{
    resizeMemory(capacityFor(rate));
    sampleRate = truncToInt(rate);
    setSamplePerBeat(tempo, rate);
    volumeSmoother.init(8.0, rate);
    feedbackSmoother.init(8.0, rate);
    dryWetSmoother.init(8.0, rate);
    tuneSmoother.init(8.0, rate);
    minPingPongPeriod = truncToInt(0.05 * sampleRate);
}

void Delay::setSamplePerBeat(double newTempo, double rate) noexcept
{
    // Only a real tempo and rate are taken: zero, negative or NaN values keep the last ones.
    if (!(newTempo > 0.0 && rate > 0.0))
        return;
    // The engine hands the tempo over at every block. With the inputs of the last update, when that one set
    // no delay time, the time law would give the same time and loop length again: nothing to do.
    if (tempoUpdateFor(newTempo, rate, true) == lastTempoUpdate)
        return;
    samplePerBeat = 60.0 * rate / newTempo;
    sampleRate = truncToInt(rate);
    tempo = newTempo;
    const std::uint64_t setsBefore = timeSets;
    update();
    sequencer.updateTempo(newTempo, rate);
    lastTempoUpdate = tempoUpdateFor(newTempo, rate, timeSets == setsBefore);
}

Delay::TempoUpdate Delay::tempoUpdateFor(double newTempo, double rate, bool setNoTime) const noexcept
{
    return {newTempo, rate, samplePerBeat, timeValue, delayTime, sync, freeze, timeFreeze, setNoTime};
}

void Delay::setPingPong(bool on) noexcept
{
    if (on == pingPong)
        return;
    pingPong = on;
    pingPongFader.setFadeOutBuffer(static_cast<float>(lastOutL), static_cast<float>(lastOutR));
    pingPongFader.start();
}

void Delay::inversePolarity(bool on) noexcept
{
    if (on == polarityInverted)
        return;
    polarityInverted = on;
    polarityFader.setFadeOutBuffer(static_cast<float>(lastWriteL), static_cast<float>(lastWriteR));
    polarityFader.start();
}

void Delay::setFreeze(bool on) noexcept
{
    if (on == freeze)
        return;
    freeze = on;
    freezeFader.setFadeOutBuffer(static_cast<float>(lastOutL), static_cast<float>(lastOutR));
    freezeFader.start();
    if (loopFader.isRunning())
        loopFader.stop();
    if (freeze)
        copyLoopPending = true;
    else
        captureLeft = 0; // the loop is taken afresh at the next freeze
}

void Delay::setPitchActive(bool on) noexcept
{
    bufferL.pitchMode = on;
    bufferR.pitchMode = on;
}

void Delay::play(double ppq) noexcept
{
    // The ping-pong phase counts from the start of the current 4-beat bar. 64-bit, since the
    // sample position of a long song does not fit 32 bits.
    const auto position = static_cast<std::int64_t>(ppq * samplePerBeat);
    const std::int64_t bar = truncToInt(4.0 * samplePerBeat);
    pingPongCounter = bar > 0 && ppq == ppq ? static_cast<std::int32_t>(position % bar) : 0;
    playing = true;
    freezeRamp = 0.0;
}

void Delay::stop() noexcept
{
    playing = false;
    freezeFade = volume;
}

std::int32_t Delay::samplesUntilSideChange(std::int32_t period) const noexcept
{
    // The side changes where the counter is a multiple of the period (a negative counter,
    // after a pre-roll start, included).
    const std::int32_t r = pingPongCounter % period;
    if (r == 0)
        return 0;
    return r > 0 ? period - r : -r;
}
