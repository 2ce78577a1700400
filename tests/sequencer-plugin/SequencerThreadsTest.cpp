// Edits and state loads from the main thread while another thread renders blocks. Part of the
// thread-sanitizer run (scripts/sanitize thread).
#include "SequencerBundle.h"

#include <atomic>
#include <thread>

namespace ondrel3::test {
namespace {

TEST_F(BundleTest, StepEditsAndStateLoadsDuringRenderingEndAsTheLastEdits)
{
    auto plugin = started(44100, 64);
    auto other = started(44100, 64);
    enterPattern(*other, 0, std::vector<double>(32, 0.75));
    const auto loaded = other->componentState().value();

    std::atomic<bool> done {false};
    std::thread audio([&] {
        float left[64] = {}, right[64] = {};
        float* channels[2] = {left, right};
        while (!done.load(std::memory_order_acquire))
            plugin->process(channels, channels, 64);
    });
    constexpr int kRounds = 6000;
    for (int round = 0; round < kRounds; ++round) {
        if (round % 500 == 0) {
            ASSERT_EQ(plugin->component()->setState(nullptr), Steinberg::kResultFalse);
        }
        if (round % 300 == 0) {
            // A load is refused while the queue cannot take all of it; the blocks make room.
            while (plugin->setComponentState(loaded) != Steinberg::kResultOk)
                std::this_thread::yield();
        }
        while (sendStep(*plugin, round % 32, (round % 997) / 997.0) != Steinberg::kResultOk)
            std::this_thread::yield();
    }
    // Saved while blocks still run: the last edits are in it.
    const auto during = plugin->componentState().value();
    done.store(true, std::memory_order_release);
    audio.join();
    const auto after = plugin->componentState().value();
    for (int round = kRounds - 32; round < kRounds; ++round) {
        EXPECT_EQ(stepValue(during, 0, round % 32), (round % 997) / 997.0);
        EXPECT_EQ(stepValue(after, 0, round % 32), (round % 997) / 997.0);
    }
    EXPECT_TRUE(trackActive(after, 0));
}

} // namespace
} // namespace ondrel3::test
