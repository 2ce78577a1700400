// The delay line with nothing left to say: skipping blocks of silent input once its echoes have died away.
#include "Delay.h"

#include <algorithm>

namespace {
// A smoother at rest stays where it is for as long as its target does.
bool atRest(const CParamSmooth& smoother, double target) noexcept
{
    return target * smoother.b + smoother.z * smoother.a == smoother.z;
}
} // namespace

bool Delay::smoothersAtRest() const noexcept
{
    return atRest(feedbackSmoother, feedback) && atRest(tuneSmoother, tune) && atRest(volumeSmoother, volume) &&
           atRest(dryWetSmoother, dryWet);
}

bool Delay::isSettled() const noexcept
{
    if (freeze || copyLoopPending || freezeRamp != volume || !smoothersAtRest())
        return false;
    if (pingPongFader.isRunning() || polarityFader.isRunning() || freezeFader.isRunning() || loopFader.isRunning())
        return false;
    if (!bufferL.settled() || !bufferR.settled())
        return false;
    // A clocked Active lane moves its control at its next step.
    if (alwaysRunSeq || playing)
        for (int t = 0; t < kNumTracks; ++t)
            if (const StepTrack* track = sequencer.getStepTrack(t); track && track->automationActive && !track->empty)
                return false;
    return true;
}

void Delay::skip(int n) noexcept
{
    if (alwaysRunSeq || playing)
        sequencer.process(n);
    skipStepMessages(n);
    skipPingPong(n);
    // Rendering silence writes near-silence into every slot the writer passes, and the reader meets those slots
    // a delay time later. Skipped, a slot would keep what was written a whole memory's length earlier, which
    // may be sound from before the silence: so the skipped slots are cleared, once round the memory.
    const bool clear = clearedSinceRender < bufferL.capacity;
    bufferL.skip(n, clear);
    bufferR.skip(n, clear);
    if (clear)
        clearedSinceRender = std::min(bufferL.capacity, clearedSinceRender + n);
    lastOutL = 0.0;
    lastOutR = 0.0;
}

// Suspended lanes still deliver their step values, one message per track and sample, as process2 takes them.
void Delay::skipStepMessages(int n) noexcept
{
    BlockTracks tracks = beginBlockTracks();
    for (std::int64_t i = tracks.nextDue; i < n; i = std::max(i + 1, tracks.nextDue))
        takeDueStepMessages(static_cast<int>(i), tracks);
    compactStepQueues(tracks);
}

// The side changes and the pan glide after each, sample by sample only while the glide runs.
void Delay::skipPingPong(int n) noexcept
{
    const std::int32_t period = pingPongPeriod();
    const double fadeStep = pingPongFadeStep();
    std::int32_t untilSideChange = samplesUntilSideChange(period);
    for (int i = 0; i < n;) {
        if (untilSideChange == 0) {
            pingPongSide = !pingPongSide;
            pingPongFade = 1.0;
            pingPongCounter = 0;
            untilSideChange = period;
        }
        const int run = pingPongFade > 0.0 ? 1 : std::min(n - i, untilSideChange);
        if (pingPongFade > 0.0)
            pingPongFade = std::max(pingPongFade - fadeStep, 0.0);
        pingPongCounter += run;
        untilSideChange -= run;
        i += run;
    }
}
