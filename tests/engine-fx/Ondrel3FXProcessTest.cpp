/*
 * Feeds blocks to the engine as a host would and checks the output together with what a block
 * leaves behind: the sequencer's position, the delay line's timing and the scope queues. A block
 * takes transport and tempo from timeInfo, starts or stops the sequencer when the playing state
 * changes, renders, and hands the rendered output to the two scope queues. resume sets the sample
 * rate and the largest block, so the fixture calls it before each of its tests. Position, delay
 * memory and queues carry over from block to block, which makes the order of calls within a test
 * part of what it checks.
 */
#include "Ondrel3FX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kRate = 44100.0;
constexpr int32_t kMaxBlock = 512;

// Host-side buffers: two channels of `frames` samples of one sample type.
template <typename Sample>
struct Buffers
{
    explicit Buffers(int32_t frames, Sample fill = 0)
        : in(2, std::vector<Sample>(static_cast<size_t>(frames), fill)),
          out(2, std::vector<Sample>(static_cast<size_t>(frames), fill))
    {
        for (int c = 0; c < 2; ++c) {
            inPointers[c] = in[static_cast<size_t>(c)].data();
            outPointers[c] = out[static_cast<size_t>(c)].data();
        }
    }
    std::vector<std::vector<Sample>> in;
    std::vector<std::vector<Sample>> out;
    // These point into the vectors above, so a copied Buffers would still refer to the original's
    // samples, and a channel must not grow after construction.
    Sample* inPointers[2];
    Sample* outPointers[2];
};

class Ondrel3FXProcessTest : public ::testing::Test
{
protected:
    void SetUp() override { fx->resume(kRate, kMaxBlock); }

    const StepTrack& track(int i) { return *fx->delay.sequencer.getStepTrack(i); }

    int32_t drain(ScopeQueue& queue)
    {
        // drain is given no size, so the target has room for the whole queue. The bytes are
        // dropped and only their count is returned; the queue is emptied on the way.
        std::vector<int8_t> bytes(ScopeQueue::kCapacity);
        return queue.drain(bytes.data());
    }

    std::unique_ptr<Ondrel3FX> fx = std::make_unique<Ondrel3FX>();
};

// One frame over the limit, 513 against 512, must reject the block as a whole in both precisions:
// the outputs keep their fill, the sequencer stands still and the scopes receive nothing.
TEST_F(Ondrel3FXProcessTest, ABlockBeyondTheMaximumIsLeftUntouched)
{
    fx->setParameter(47, 1.0); // a clocked sequencer would show any advance
    Buffers<float> single(kMaxBlock + 1, 0.25f);
    fx->process(single.inPointers, single.outPointers, kMaxBlock + 1);
    Buffers<double> wide(kMaxBlock + 1, 0.25);
    fx->processDouble(wide.inPointers, wide.outPointers, kMaxBlock + 1);

    for (int c = 0; c < 2; ++c) {
        for (float v : single.out[static_cast<size_t>(c)])
            ASSERT_EQ(v, 0.25f);
        for (double v : wide.out[static_cast<size_t>(c)])
            ASSERT_EQ(v, 0.25);
    }
    EXPECT_EQ(track(0).position, 0.0);
    EXPECT_EQ(drain(fx->scopeLeft), 0);
    EXPECT_EQ(drain(fx->scopeRight), 0);
}

// Stands outside the fixture, whose set-up would already have called resume.
TEST(Ondrel3FXBeforeActivation, SinglePrecisionBlocksAreLeftUntouched)
{
    auto fx = std::make_unique<Ondrel3FX>();
    Buffers<float> buffers(64, 0.5f);
    fx->process(buffers.inPointers, buffers.outPointers, 64);
    for (float v : buffers.out[0])
        ASSERT_EQ(v, 0.5f);
    std::vector<int8_t> bytes(ScopeQueue::kCapacity);
    EXPECT_EQ(fx->scopeLeft.drain(bytes.data()), 0);
}

TEST_F(Ondrel3FXProcessTest, TheFirstPlayingBlockStartsTheSequencerOnce)
{
    constexpr int32_t n = 64;
    Buffers<double> buffers(n);
    fx->timeInfo.playing = true;
    fx->timeInfo.musicalPosition = 2.5;
    fx->processDouble(buffers.inPointers, buffers.outPointers, n);
    EXPECT_TRUE(fx->delay.playing);
    // A beat is 44100 * 60 / 120 = 22050 samples at 120 BPM, so 64 frames add 64 / 22050, about
    // 0.0029 beats, to the 2.5 taken over from the host at the start.
    EXPECT_NEAR(track(0).position, 2.5 + n / 22050.0, 1e-9);

    // The host moves on; a playing block that is not a transport start does not re-synchronise.
    fx->timeInfo.musicalPosition = 0.0;
    // Were the position read from the host in every block, it would fall back to about 0 here;
    // instead the sequencer goes on by its own clock.
    fx->processDouble(buffers.inPointers, buffers.outPointers, n);
    EXPECT_NEAR(track(0).position, 2.5 + 2 * n / 22050.0, 1e-9);

    fx->timeInfo.playing = false;
    fx->processDouble(buffers.inPointers, buffers.outPointers, n);
    EXPECT_FALSE(fx->delay.playing);
    EXPECT_NEAR(track(0).position, 2.5 + 2 * n / 22050.0, 1e-9); // stopped: not clocked

    // Going from stopped to playing is a new start, so the host's 1.0 replaces the position at
    // which the sequencer had halted.
    fx->timeInfo.playing = true;
    fx->timeInfo.musicalPosition = 1.0;
    fx->processDouble(buffers.inPointers, buffers.outPointers, n);
    EXPECT_NEAR(track(0).position, 1.0 + n / 22050.0, 1e-9);
}

TEST_F(Ondrel3FXProcessTest, AStopDiscardsPendingStepMessages)
{
    StepTrack& first = *fx->delay.sequencer.getStepTrack(0);
    first.empty = false;
    fx->timeInfo.playing = true;
    Buffers<double> buffers(1);
    fx->processDouble(buffers.inPointers, buffers.outPointers, 0); // a flush: starts, renders nothing
    first.fifoWrite = 3;                                           // as if messages were still waiting
    fx->timeInfo.playing = false;
    // The stop also comes with zero frames, so nothing is rendered and the transport change alone
    // has to empty the queue.
    fx->processDouble(buffers.inPointers, buffers.outPointers, 0);
    EXPECT_EQ(first.fifoWrite, 0);
}

TEST_F(Ondrel3FXProcessTest, TheHostTempoReachesTheDelayLineEveryBlock)
{
    Buffers<double> buffers(16);
    fx->timeInfo.tempo = 60.0;
    fx->processDouble(buffers.inPointers, buffers.outPointers, 16);
    // 44100 * 60 / 60 = 44100 samples per beat; an eighth note is half a beat, hence the delay of
    // 22050.
    EXPECT_EQ(fx->delay.samplePerBeat, 44100.0);
    EXPECT_EQ(fx->delay.delayTime, 22050); // "1/8" at 60 BPM
    // A tempo of 0 yields no usable beat length, so the one from 60 BPM has to stay in force.
    fx->timeInfo.tempo = 0.0;              // ignored by the delay line
    fx->processDouble(buffers.inPointers, buffers.outPointers, 16);
    EXPECT_EQ(fx->delay.samplePerBeat, 44100.0);
}

TEST_F(Ondrel3FXProcessTest, TheScopeGetsTheRenderedOutput)
{
    constexpr int32_t n = 256;
    Buffers<double> buffers(n);
    for (int32_t i = 0; i < n; ++i) {
        buffers.in[0][static_cast<size_t>(i)] = std::sin(i * 0.05);
        // Inverted and at half level, so that swapped or doubled channels would show in the scope
        // queues.
        buffers.in[1][static_cast<size_t>(i)] = -0.5 * std::sin(i * 0.05);
    }
    fx->processDouble(buffers.inPointers, buffers.outPointers, n);
    std::vector<int8_t> left(ScopeQueue::kCapacity);
    std::vector<int8_t> right(ScopeQueue::kCapacity);
    ASSERT_EQ(fx->scopeLeft.drain(left.data()), n);
    ASSERT_EQ(fx->scopeRight.drain(right.data()), n);
    for (int32_t i = 0; i < n; ++i) {
        // The expected byte is made from the rendered output with the queue's own toByte, so this
        // checks which samples arrive and in what order, not the conversion itself.
        ASSERT_EQ(left[static_cast<size_t>(i)], ScopeQueue::toByte(buffers.out[0][static_cast<size_t>(i)])) << i;
        ASSERT_EQ(right[static_cast<size_t>(i)], ScopeQueue::toByte(buffers.out[1][static_cast<size_t>(i)])) << i;
    }
}

TEST_F(Ondrel3FXProcessTest, AnUndrainedScopeKeeps16383Samples)
{
    Buffers<double> buffers(kMaxBlock);
    // 40 * 512 = 20480 samples are offered, 4097 more than the queue holds. Writing must neither
    // wrap round to a small count nor block when nobody drains it.
    for (int block = 0; block < 40; ++block)
        fx->processDouble(buffers.inPointers, buffers.outPointers, kMaxBlock);
    EXPECT_EQ(drain(fx->scopeLeft), 16383);
    EXPECT_EQ(drain(fx->scopeRight), 16383);
}

TEST_F(Ondrel3FXProcessTest, MonoBlocksFeedBothScopesFromTheOneChannel)
{
    // Only the channel counts tell the engine that the block is mono; the pointer arrays still
    // carry two entries, so a second channel used by mistake would be found out.
    fx->numInputs = 1;
    fx->numOutputs = 1;
    constexpr int32_t n = 64;
    Buffers<float> buffers(n);
    for (int32_t i = 0; i < n; ++i)
        buffers.in[0][static_cast<size_t>(i)] = 0.5f * static_cast<float>(std::cos(i * 0.1));
    buffers.out[1].assign(n, 7.0f); // a second channel the host did not give must stay unseen
    fx->process(buffers.inPointers, buffers.outPointers, n);
    std::vector<int8_t> left(ScopeQueue::kCapacity);
    std::vector<int8_t> right(ScopeQueue::kCapacity);
    ASSERT_EQ(fx->scopeLeft.drain(left.data()), n);
    ASSERT_EQ(fx->scopeRight.drain(right.data()), n);
    // Both queues are filled even though there is one channel, and they must hold the same bytes.
    EXPECT_EQ(left, right);
    EXPECT_EQ(buffers.out[1][0], 7.0f);
}

TEST_F(Ondrel3FXProcessTest, SingleAndDoublePrecisionRenderAlike)
{
    auto other = std::make_unique<Ondrel3FX>();
    other->resume(kRate, kMaxBlock);
    for (Ondrel3FX* engine : {fx.get(), other.get()}) {
        engine->setParameter(3, 0.7);
        engine->setParameter(2, 0.1); // short echoes so that they show within the render
    }
    Buffers<float> single(kMaxBlock);
    Buffers<double> wide(kMaxBlock);
    double largestDifference = 0.0;
    double largestSample = 0.0;
    for (int block = 0; block < 20; ++block) {
        for (int c = 0; c < 2; ++c)
            for (int32_t i = 0; i < kMaxBlock; ++i) {
                // The phase runs on across blocks, without a jump at their borders, and the second
                // channel has twice the frequency of the first, so the two cannot be mistaken for
                // each other.
                const double v = std::sin(0.01 * (block * kMaxBlock + i) * (c + 1)) * 0.5;
                single.in[static_cast<size_t>(c)][static_cast<size_t>(i)] = static_cast<float>(v);
                // Rounded to float here too, so that both engines get exactly the same input and
                // only their rendering and the float output can differ.
                wide.in[static_cast<size_t>(c)][static_cast<size_t>(i)] = static_cast<float>(v);
            }
        fx->process(single.inPointers, single.outPointers, kMaxBlock);
        other->processDouble(wide.inPointers, wide.outPointers, kMaxBlock);
        for (int c = 0; c < 2; ++c)
            for (int32_t i = 0; i < kMaxBlock; ++i) {
                const double a = single.out[static_cast<size_t>(c)][static_cast<size_t>(i)];
                const double b = wide.out[static_cast<size_t>(c)][static_cast<size_t>(i)];
                largestDifference = std::max(largestDifference, std::abs(a - b));
                largestSample = std::max(largestSample, std::abs(b));
            }
    }
    // Without this, two silent engines would count as rendering alike.
    EXPECT_GT(largestSample, 0.1);
    EXPECT_LT(largestDifference, 1e-6);
}

TEST_F(Ondrel3FXProcessTest, TrackZeroTicksRaiseTheDisplayFlag)
{
    fx->setParameter(47, 1.0); // keep the sequencer running with the transport stopped
    Buffers<double> buffers(256);
    fx->processDouble(buffers.inPointers, buffers.outPointers, 256);
    EXPECT_FALSE(fx->sequencerTick);
    // A tick passes every 1/32 bar: 2756.25 samples at 120 BPM and 44.1 kHz.
    int blocks = 1;
    while (!fx->sequencerTick && blocks < 20) {
        fx->processDouble(buffers.inPointers, buffers.outPointers, 256);
        ++blocks;
    }
    // Ten blocks make 2560 samples, short of 2756.25, and eleven make 2816, so the tick falls
    // within the eleventh. The limit of 20 in the loop ends the test if no tick ever comes.
    EXPECT_EQ(blocks, 11);
}

// Renders a short burst and then silence; answers the loudest output sample after the burst.
double loudestEchoAfterBurst(Ondrel3FX& fx, bool reactivateAfterBurst)
{
    Buffers<double> buffers(kMaxBlock);
    for (int c = 0; c < 2; ++c)
        for (int32_t i = 0; i < 64; ++i)
            buffers.in[static_cast<size_t>(c)][static_cast<size_t>(i)] = 0.8;
    fx.processDouble(buffers.inPointers, buffers.outPointers, kMaxBlock);
    for (auto& channel : buffers.in)
        channel.assign(kMaxBlock, 0.0);
    // The interruption falls between the burst and its echo: at this point the burst exists only
    // in the delay memory, so an echo heard later proves that the memory survived.
    if (reactivateAfterBurst) {
        fx.suspend();
        fx.resume(kRate, kMaxBlock);
    }
    double loudest = 0.0;
    // The burst was block 0. The start setting of an eighth note at 120 BPM is 11025 samples, so
    // the echo begins in block 21; the loop runs to block 23, ending at sample 12288, well past
    // the echo's 64 samples.
    for (int block = 1; block * kMaxBlock < 11025 + 2 * kMaxBlock; ++block) {
        fx.processDouble(buffers.inPointers, buffers.outPointers, kMaxBlock);
        for (double v : buffers.out[0])
            loudest = std::max(loudest, std::abs(v));
    }
    return loudest;
}

TEST_F(Ondrel3FXProcessTest, DeactivationKeepsTheDelayMemory)
{
    // A second engine with the same settings runs straight through and supplies the level to
    // compare with.
    auto reference = std::make_unique<Ondrel3FX>();
    reference->resume(kRate, kMaxBlock);
    const double uninterrupted = loudestEchoAfterBurst(*reference, false);
    const double reactivated = loudestEchoAfterBurst(*fx, true);
    // Makes sure there is an echo at all, since two silent renders would also match. The
    // comparison after it allows 2 %, as it asks whether the echo survives and not whether every
    // sample is equal.
    EXPECT_GT(uninterrupted, 0.05);
    EXPECT_NEAR(reactivated, uninterrupted, 0.02 * uninterrupted);
}

} // namespace
