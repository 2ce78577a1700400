/*
 * Checks how time control, sync, tempo and sample rate turn into a delay in samples, and what play
 * and stop set up. No test here renders audio: each calls setters and reads the Delay's public
 * fields straight after, so the setters must update the derived values themselves. Most tests use
 * a DelayRig, which has already handed over rate and tempo; at its defaults a beat is 22050
 * samples, the base of most expected numbers.
 */
#include "DelayRig.h"

#include <gtest/gtest.h>

namespace {
TEST(DelayTime, StartState)
{
    // A bare Delay, since a rig would set rate and tempo and hide the constructor's own values.
    Delay d;
    EXPECT_TRUE(d.sync);
    EXPECT_EQ(d.delayTime, 11025);
    EXPECT_EQ(d.loopLength, 11025);
    EXPECT_EQ(d.bufferL.newDelayTime, 11025);
    EXPECT_EQ(d.volume, 0.75);
    EXPECT_EQ(d.dryWet, 0.5);
    EXPECT_EQ(d.feedback, 0.25);
    EXPECT_EQ(d.sequencer.getNbTrack(), 5);
    const double defaults[] = {0.5, 1.0, 0.5, 0.5, 0.5};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(d.stepValue[k], defaults[k]);
        EXPECT_EQ(d.sequencer.getStepTrack(k)->getStep(31)->value, defaults[k]);
    }
}

struct SyncCase
{
    double x;
    int samples;
};

TEST(DelayTime, SyncedTimesAt120Bpm)
{
    // Results are fractions of a beat with the remainder dropped: 22050 / 32 = 689.06 gives 689,
    // and 22050 / 3 gives 7350. Controls outside 0..1 give 344 samples, the same as the shortest
    // free time.
    const SyncCase cases[] = {{0.0, 689},   {0.1, 1378},  {0.2, 2756},  {0.37, 5512}, {0.4, 7350},
                              {0.5, 11025}, {0.6, 14700}, {0.7, 22050}, {0.8, 29400}, {0.9, 44100},
                              {1.0, 88200}, {1.1, 344},   {-0.1, 344}};
    for (const auto& c : cases) {
        DelayRig rig;
        rig.delay->setTimeF(c.x);
        EXPECT_EQ(rig.delay->delayTime, c.samples) << "x = " << c.x;
    }
    DelayRig rig;
    rig.delay->setTimeF(0.37);
    EXPECT_DOUBLE_EQ(rig.delay->timeValue, 0.3);
}

TEST(DelayTime, FreeTimeLaw)
{
    // The control is cubed between the shortest and longest time: 0.5 gives 344 + 0.125 * (88200 -
    // 344) = 11326.
    const SyncCase cases[] = {{0.0, 344}, {1.0, 88200}, {0.5, 11326}};
    for (const auto& c : cases) {
        DelayRig rig;
        rig.delay->setSync(false);
        rig.delay->setTimeF(c.x);
        EXPECT_EQ(rig.delay->delayTime, c.samples) << "x = " << c.x;
        EXPECT_EQ(rig.delay->timeValue, c.x);
    }
}

TEST(DelayTime, SyncSwitchReusesTheQuantizedValue)
{
    DelayRig rig;
    rig.delay->setTimeF(0.37);
    rig.delay->setSync(false);
    // Sync has rounded 0.37 down to 0.3, and 0.3 cubed is 0.027. setSync alone must recompute the
    // time, as no setTimeF follows.
    EXPECT_EQ(rig.delay->delayTime, 344 + static_cast<int>(0.027 * (88200 - 344)));
}

TEST(DelayTime, TempoAndRateChangesFollow)
{
    DelayRig rig;
    rig.delay->setSamplePerBeat(60.0, 48000.0);
    EXPECT_EQ(rig.delay->samplePerBeat, 48000.0);
    EXPECT_EQ(rig.delay->delayTime, 24000);
    // Zero, negative and NaN tempi or rates keep the last clock.
    for (double bad : {0.0, -120.0, std::nan("")}) {
        rig.delay->setSamplePerBeat(bad, 44100.0);
        rig.delay->setSamplePerBeat(120.0, bad);
        EXPECT_EQ(rig.delay->samplePerBeat, 48000.0);
    }
    // Slow tempo, long time: the buffers cap at their capacity, a bar at 40 BPM.
    rig.delay->setSampleRate(96000.0);
    // A beat is now 192000 samples and four make 768000. The buffer stops at 4 * 96000 * 60 / 40 =
    // 576000, while delayTime keeps the uncapped value.
    rig.delay->setSamplePerBeat(30.0, 96000.0);
    rig.delay->setTimeF(1.0);
    EXPECT_EQ(rig.delay->delayTime, 768000);
    EXPECT_EQ(rig.delay->bufferL.newDelayTime, 576000);
}

TEST(DelayTime, NanControlsDoNotBreakTheTime)
{
    DelayRig rig;
    rig.delay->setTimeF(std::nan(""));
    EXPECT_EQ(rig.delay->delayTime, 689); // NaN reads as 0: "1/128"
    rig.delay->setSync(false);
    rig.delay->setTimeF(std::nan(""));
    EXPECT_EQ(rig.delay->delayTime, 344);
}

TEST(DelayTime, SampleRateSetsMinimaAndRestartsSmoothers)
{
    DelayRig rig(96000.0);
    // 50 ms at 96 kHz.
    EXPECT_EQ(rig.delay->minPingPongPeriod, 4800);
    EXPECT_EQ(rig.delay->volumeSmoother.z, 0.0);
    rig.delay->setSync(false);
    rig.delay->setTimeF(0.0);
    EXPECT_EQ(rig.delay->delayTime, 749); // 7.8 ms
}

TEST(DelayTransport, PlaySetsThePingPongPhaseWithinTheBar)
{
    // A bar of four beats is 88200 samples: 5.0 gives 110250 - 88200 = 22050. A negative position
    // keeps its sign. One million beats exceed a 32-bit int, so the bar remainder has to be taken
    // before narrowing.
    const double cases[][2] = {{2.5, 55125}, {0.0, 0}, {5.0, 22050}, {-1.0, -22050}, {1.0e6, 0}};
    for (const auto& c : cases) {
        DelayRig rig;
        rig.delay->play(c[0]);
        EXPECT_EQ(rig.delay->pingPongCounter, c[1]) << "ppq " << c[0];
        EXPECT_TRUE(rig.delay->playing);
    }
}

TEST(DelayTransport, StopStartsTheFreezeFadeFromTheVolume)
{
    DelayRig rig;
    rig.delay->setVolume(0.6);
    rig.play();
    rig.delay->stop();
    EXPECT_FALSE(rig.delay->playing);
    // Nothing has been rendered, so the fade has to start from the volume as set.
    EXPECT_EQ(rig.delay->freezeFade, 0.6);
}
} // namespace
