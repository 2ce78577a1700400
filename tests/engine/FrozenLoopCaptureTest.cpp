// The frozen loop hears the delay memory as it stood when freeze came on, though it is copied a stretch at a
// time rather than all at once within one sample.
#include "DelayRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <algorithm>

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
} // namespace
