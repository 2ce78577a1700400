#include "DelayRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace signals;

namespace {
constexpr double kStepSamples = 2756.25; // one 32nd at 120 BPM, 44.1 kHz, speed x1

// Track 2 (Time) alternates "1/8" and "1/16" from step to step.
void enterTimePattern(Delay& d)
{
    StepTrack* time = d.sequencer.getStepTrack(2);
    for (int k = 0; k < 32; ++k)
        time->setStepValue(k, k % 2 == 0 ? 0.5 : 0.3);
    time->empty = false;
    time->automationActive = true;
}

TEST(SequencedDelay, ActiveTimeTrackChangesTheTimeAtEachStepStart)
{
    DelayRig rig;
    enterTimePattern(*rig.delay);
    rig.play(0.0);
    const Stereo in = noise(88200, 5);
    const Stereo byOne = [&] {
        // Sample by sample, so that the time is seen at every sample.
        Stereo out(in.size());
        int last = -1;
        int step = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            double* ins[] = {const_cast<double*>(&in.left[i]), const_cast<double*>(&in.right[i])};
            double* outs[] = {&out.left[i], &out.right[i]};
            rig.beforeBlock();
            rig.delay->process2(ins, outs, 1, 2);
            if (rig.delay->delayTime != last) {
                // Step k starts at the first sample at or after k * 2756.25 (the running sum of
                // the clock may land one sample later on an exact boundary).
                const double start = std::ceil(step * kStepSamples);
                EXPECT_GE(static_cast<double>(i), start) << "step " << step;
                EXPECT_LE(static_cast<double>(i), start + (std::floor(start) == step * kStepSamples ? 1 : 0))
                    << "step " << step;
                EXPECT_EQ(rig.delay->delayTime, step % 2 == 0 ? 11025 : 5512);
                last = rig.delay->delayTime;
                ++step;
            }
        }
        EXPECT_EQ(step, 32);
        return out;
    }();

    // The same scene in blocks of 512 renders the same audio: step timing does not depend on
    // where the blocks fall.
    DelayRig blocks;
    enterTimePattern(*blocks.delay);
    blocks.play(0.0);
    const Stereo byBlock = blocks.render(in, 512);
    EXPECT_EQ(byBlock.left, byOne.left);
    EXPECT_EQ(byBlock.right, byOne.right);
}

TEST(SequencedDelay, ActiveTrackOverridesItsControlAndClampsSteps)
{
    DelayRig rig;
    StepTrack* volume = rig.delay->sequencer.getStepTrack(1);
    volume->setAllStepValue(1.7); // applied clamped to 1
    volume->empty = false;
    volume->automationActive = true;
    rig.play(0.0);
    rig.delay->setVolume(0.1);
    rig.silence(0.1);
    EXPECT_EQ(rig.delay->volume, 1.0);
    EXPECT_EQ(rig.delay->stepValue[1], 1.7);

    volume->automationActive = false; // suspended: the knob is heard again
    rig.delay->setVolume(0.1);
    rig.silence(0.1);
    EXPECT_EQ(rig.delay->volume, 0.1);
}

TEST(SequencedDelay, StoppedTransportHoldsTheLastStepUnlessAlwaysRunning)
{
    for (bool alwaysRun : {false, true}) {
        DelayRig rig;
        enterTimePattern(*rig.delay);
        rig.delay->alwaysRunSeq = alwaysRun;
        rig.play(0.0);
        rig.render(Stereo(3000)); // into step 1: "1/16"
        rig.delay->stop();
        rig.render(Stereo(3000));
        EXPECT_EQ(rig.delay->delayTime, alwaysRun ? 11025 : 5512) << "always run " << alwaysRun;
    }
}
} // namespace
