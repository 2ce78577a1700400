// One thread posts step edits and track loads and reads the view, another renders blocks: run it
// under ThreadSanitizer (label "concurrency") to check the hand-off.
#include "Ondrel3FX.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(SequencerHandoff, EditsFromTheMainThreadReachTheRenderingEngineInOrder)
{
    Ondrel3FX fx;
    // Set-up that touches the engine directly has to come before ownership is given up and the
    // audio thread starts.
    fx.resume(44100.0, 64);
    fx.setParameter(47, 1.0); // keep the sequencer clocked
    fx.setMainThreadOwnsEngine(false);

    std::atomic<bool> done {false};
    std::thread audio([&] {
        std::vector<double> left(64), right(64);
        // The same pointers serve as input and output, so each block is rendered in place and its
        // output feeds the next.
        double* in[2] = {left.data(), right.data()};
        while (!done.load(std::memory_order_acquire)) {
            // Edits go in before the block and the snapshot goes out after it, so a published
            // state includes the edits that the block was rendered with.
            fx.applyPendingCommands();
            fx.processDouble(in, in, 64);
            fx.publishSequencerSnapshot();
        }
    });

    constexpr int kRounds = 20000;
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        SequencerCommand edit;
        // A multiple of 50 is also a multiple of 5, so the index is 0 in these rounds and the load
        // overwrites the very track the step edits write to.
        if (round % 50 == 0) {
            edit.kind = SequencerCommand::Kind::LoadTrack;
            edit.index = round % 5;
            edit.track.empty = 0;
            edit.track.automationActive = 1;
            for (double& v : edit.track.stepValue)
                v = 0.25;
        } else {
            edit.kind = SequencerCommand::Kind::SetStep;
            edit.index = round % 32;
            edit.value = (round % 1000) / 1000.0;
        }
        // Retries until the queue takes the edit. Dropping one would change the final step values
        // checked below.
        while (!fx.postCommand(edit))
            ++refused, std::this_thread::yield();
        // Reads the view while the other thread may be publishing; the overlap matters more here
        // than the value.
        if (round % 100 == 0) {
            const SequencerSnapshot view = fx.sequencerView();
            ASSERT_GE(view.tracks[0].stepValue[0], 0.0);
        }
    }
    done.store(true, std::memory_order_release);
    // The engine may be touched from this thread only after the join. Taking ownership back then
    // applies whatever is still queued.
    audio.join();
    fx.setMainThreadOwnsEngine(true);

    // Track 0 is the selected one: its last 32 step edits are rounds kRounds-32 .. kRounds-1.
    const SequencerSnapshot view = fx.sequencerView();
    const StepTrack& track = *fx.delay.sequencer.getStepTrack(0);
    // The last load is round 19950, so these edits decide every step: round 19968 gives step 0 the
    // value 0.968 and round 19999 gives step 31 the value 0.999.
    for (int round = kRounds - 32; round < kRounds; ++round) {
        const int step = round % 32;
        const double expected = round % 50 == 0 ? 0.25 : (round % 1000) / 1000.0;
        EXPECT_EQ(track.getStep(step)->value, expected) << "step " << step;
        EXPECT_EQ(view.tracks[0].stepValue[step], expected) << "step " << step;
    }
    EXPECT_TRUE(track.automationActive);
    (void)refused;
}

} // namespace
