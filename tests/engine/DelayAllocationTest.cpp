/*
 * Renders a delay through its main modes with the allocation counter armed and expects no heap
 * request from the rendering thread. Whatever allocates by itself, such as the rig and the signal
 * buffers, is built before arm, and results are checked only after disarm.
 */
#include "AllocationCounter.h"
#include "DelayRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

namespace {
TEST(DelayAllocation, RenderingAllocatesNothing)
{
    if (!allocations::available())
        GTEST_SKIP() << "allocation counting is off under sanitizers";

    DelayRig rig;
    StepTrack* time = rig.delay->sequencer.getStepTrack(2);
    time->setStepValue(3, 0.2);
    // The flags are set by hand so that the sequencer has an active track to play.
    time->empty = false;
    time->automationActive = true;
    const Stereo in = signals::noise(rig.frames(2.0), 9);
    Stereo out(in.size());
    double* ins[] = {const_cast<double*>(in.left.data()), const_cast<double*>(in.right.data())};
    double* outs[] = {out.left.data(), out.right.data()};

    allocations::arm();
    // Every path once: transport, sequencer, ping-pong, pitch glides, polarity, freeze capture.
    rig.play(0.0);
    rig.delay->setPingPong(true);
    rig.delay->setPitchActive(true);
    rig.delay->inversePolarity(true);
    rig.delay->process2(ins, outs, 20000, 2);
    rig.delay->setFreeze(true);
    rig.delay->setTimeF(0.9);
    rig.delay->process2(ins, outs, 20000, 2);
    rig.delay->stop();
    rig.delay->process2(ins, outs, 20000, 1);
    const long made = allocations::disarm();

    EXPECT_EQ(made, 0);
    // The counter does see allocations.
    allocations::arm();
    // A control: without it, the zero above could also come from a counter that never counts.
    auto probe = std::make_unique<Delay>();
    EXPECT_GT(allocations::disarm(), 0);
}
} // namespace
