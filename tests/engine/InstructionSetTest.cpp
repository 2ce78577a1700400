#include "DelayRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <string>

// The delay line's loops are built for several instruction sets and the widest the processor runs is taken.
// Every one must render the same samples, bit for bit, through every path: the steady loop, time jumps,
// Active lanes, ping-pong and inversion, the frozen loop and the pitch glide.
namespace {

Stereo renderScene(InstructionSet set)
{
    DelayRig rig(48000.0, 120.0);
    Delay& d = *rig.delay;
    d.useInstructionSet(set);
    const Stereo in = signals::noise(rig.frames(4.0), 7, 0.4);
    Stereo out(in.size());
    size_t pos = 0;
    int blockIndex = 0;
    const auto at = [&](double seconds) { return pos <= rig.frames(seconds) && rig.frames(seconds) < pos + 256; };
    while (pos < in.size()) {
        if (at(0.4))
            d.setTimeF(0.3); // a jump
        if (at(0.8)) {
            rig.play(0.0);
            for (int lane : {0, 2, 4}) {
                StepTrack* track = d.sequencer.getStepTrack(lane);
                for (int k = 0; k < 32; ++k)
                    track->setStepValue(k, 0.2 + 0.6 * ((k * 7 + lane) % 32) / 31.0);
                track->empty = false;
                track->automationActive = true;
            }
        }
        if (at(1.6)) {
            d.sequencer.clear();
            d.setPingPong(true);
            d.inversePolarity(true);
        }
        if (at(2.2))
            d.setFreeze(true);
        if (at(2.9)) {
            d.setFreeze(false);
            d.setPitchActive(true);
            d.setTimeF(0.6);
        }
        // Blocks of uneven lengths, one of them a single frame.
        const int block = blockIndex % 7 == 3 ? 1 : 128 + 64 * (blockIndex % 3);
        const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), in.size() - pos));
        double* ins[] = {const_cast<double*>(in.left.data() + pos), const_cast<double*>(in.right.data() + pos)};
        double* outs[] = {out.left.data() + pos, out.right.data() + pos};
        rig.beforeBlock();
        d.process2(ins, outs, n, 2);
        pos += static_cast<size_t>(n);
        ++blockIndex;
    }
    return out;
}

TEST(InstructionSets, EveryOneRendersTheSameSamples)
{
    const Stereo reference = renderScene(InstructionSet::Sse2);
    for (InstructionSet set : {InstructionSet::Avx, InstructionSet::Avx512}) {
        if (set > widestInstructionSet())
            continue;
        const Stereo out = renderScene(set);
        const std::string name = set == InstructionSet::Avx ? "AVX" : "AVX-512";
        for (size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(out.left[i], reference.left[i]) << name << ", sample " << i;
            ASSERT_EQ(out.right[i], reference.right[i]) << name << ", sample " << i;
        }
    }
}

TEST(InstructionSets, ANarrowerOneIsTakenAWiderOneIsNot)
{
    Delay d;
    EXPECT_EQ(d.instructionSet(), widestInstructionSet());
    d.useInstructionSet(InstructionSet::Sse2);
    EXPECT_EQ(d.instructionSet(), InstructionSet::Sse2);
    d.useInstructionSet(InstructionSet::Avx512);
    EXPECT_EQ(d.instructionSet(), widestInstructionSet());
}

} // namespace
