// The frozen loop hears the delay memory as it stood when freeze came on, though it is copied a stretch at a
// time rather than all at once within one sample.
#include "DelayRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {
constexpr double kMarker = -7.0; // never in the delay memory: the feedback path clips to -1..1

TEST(FrozenLoopCapture, PlaysTheMemoryAsItStoodWithoutCopyingItAtOnce)
{
    // At 40 BPM a bar fills the whole memory. `whole` is handed the memory at the capture, as one copy of it
    // would give the loop; `lazy` copies it as it goes.
    DelayRig lazy(44100.0, 40.0), whole(44100.0, 40.0);
    const Stereo in = signals::noise(lazy.frames(7.0), 5);
    for (DelayRig* rig : {&lazy, &whole}) {
        rig->delay->timeFreeze = false; // time changes while frozen reach back into older memory
        rig->play();
        rig->delay->setTimeF(0.5);
        rig->render(in);
        rig->delay->setFreeze(true);
    }
    const std::vector<double> memoryL = whole.delay->bufferL.data, memoryR = whole.delay->bufferR.data;
    whole.delay->loopBuffer[0] = memoryL;
    whole.delay->loopBuffer[1] = memoryR;
    for (auto& loop : lazy.delay->loopBuffer)
        std::fill(loop.begin(), loop.end(), kMarker);

    // The first block copies about what it plays and what it overwrites, not the memory.
    ASSERT_EQ(lazy.render(Stereo(64), 64).left, whole.render(Stereo(64), 64).left);
    const auto copied = std::count_if(lazy.delay->loopBuffer[0].begin(), lazy.delay->loopBuffer[0].end(),
                                      [](double x) { return x != kMarker; });
    EXPECT_LE(copied, 3 * 64);

    // Shorter and longer loops up to the whole bar while the writer passes every slot of the memory.
    const Stereo more = signals::noise(lazy.frames(1.0), 6);
    for (double time : {0.7, 1.0, 0.3, 1.0, 0.9, 1.0, 0.6}) {
        SCOPED_TRACE(time);
        lazy.delay->setTimeF(time);
        whole.delay->setTimeF(time);
        const Stereo a = lazy.render(more, 500), b = whole.render(more, 500);
        ASSERT_TRUE(a.left == b.left && a.right == b.right);
    }
    EXPECT_TRUE(lazy.delay->loopBuffer[0] == memoryL);
    EXPECT_TRUE(lazy.delay->loopBuffer[1] == memoryR);
}

// The frozen blocks' own loop is built once for what most of them honour (playing, the loop at its volume, no
// inversion, no ping-pong) and once for everything; pitch mode renders the same sample by sample. Each switch is
// set once the loop has been playing at its volume for a while.
struct FrozenCase
{
    const char* name;
    void (*change)(Delay&);
    friend void PrintTo(const FrozenCase& c, std::ostream* os) { *os << c.name; }
};

class FrozenBlocks : public ::testing::TestWithParam<FrozenCase>
{};

TEST_P(FrozenBlocks, RenderWhatSampleBySampleRenderingDoes)
{
    DelayRig chunked, bySample;
    const Stereo in = signals::noise(chunked.frames(1.0), 9);
    for (DelayRig* rig : {&chunked, &bySample}) {
        rig->play();
        rig->render(in);
        rig->delay->setFreeze(true);
        rig->render(in);
        GetParam().change(*rig->delay);
    }
    bySample.delay->setPitchActive(true);
    // Frozen, then unfrozen: what the feedback path wrote into the memory meanwhile is heard only then.
    for (const bool freeze : {true, false}) {
        chunked.delay->setFreeze(freeze);
        bySample.delay->setFreeze(freeze);
        const Stereo a = chunked.render(in, 256), b = bySample.render(in, 256);
        ASSERT_TRUE(a.left == b.left && a.right == b.right) << "frozen " << freeze;
    }
}

INSTANTIATE_TEST_SUITE_P(FrozenLoopCapture, FrozenBlocks,
                         ::testing::Values(FrozenCase {"Plain", [](Delay&) {}},
                                           FrozenCase {"Inverted", [](Delay& d) { d.inversePolarity(true); }},
                                           FrozenCase {"PingPong", [](Delay& d) { d.setPingPong(true); }},
                                           FrozenCase {"Stopped", [](Delay& d) { d.stop(); }},
                                           FrozenCase {"Quieter", [](Delay& d) { d.setVolume(0.3); }},
                                           FrozenCase {"Louder", [](Delay& d) { d.setVolume(1.0); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A frozen block reads the loop a chunk at a time and jumps back only where a chunk starts; pitch mode reads it
// sample by sample. Both must hear the same loop: loops of a fractional length as long as the memory, which run
// past its end and, grown while frozen, reach back before its start.
TEST(FrozenLoopCapture, ChunkedBlocksReadTheLoopAsSampleBySampleRenderingDoes)
{
    DelayRig chunked(44100.0, 40.0), bySample(44100.0, 40.0);
    const Stereo in = signals::noise(chunked.frames(2.0), 7);
    for (DelayRig* rig : {&chunked, &bySample}) {
        rig->delay->timeFreeze = false;
        rig->delay->setSync(false);
        rig->delay->setTimeF(0.93);
        rig->play();
        rig->render(in);
        rig->delay->setFreeze(true);
    }
    bySample.delay->setPitchActive(true);
    const Stereo more = signals::noise(chunked.frames(1.5), 8);
    for (double time : {0.93, 0.99, 0.61, 1.0, 0.97}) {
        SCOPED_TRACE(time);
        chunked.delay->setTimeF(time);
        bySample.delay->setTimeF(time);
        const Stereo a = chunked.render(more, 333), b = bySample.render(more, 333);
        ASSERT_TRUE(a.left == b.left && a.right == b.right);
    }
}
} // namespace
