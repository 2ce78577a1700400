// A bar of delay at slow tempi and high rates, through the bundle: the delay memory is sized for the rate the
// host sets up, so the echo lands on the grid.
#include "BundleFixture.h"

using namespace ondrel3;
using namespace ondrel3::test;

namespace {
using WholeBarDelayTest = BundleTest;

TEST_F(WholeBarDelayTest, OneBarEchoesExactlyABarLater)
{
    struct Case
    {
        double rate;
        double tempo;
        bool synced;
        size_t bar;
    };
    for (const Case c : {Case {96000, 60, true, 384000}, Case {96000, 60, false, 384000},
                         Case {192000, 40, true, 1152000}, Case {192000, 40, false, 1152000}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.tempo << " BPM, synced " << c.synced);
        auto plugin = started(c.rate, 4096);
        ASSERT_TRUE(plugin);
        plugin->transport().setTempo(c.tempo);
        plugin->inputChanges().add(kSync, c.synced ? 1.0 : 0.0);
        plugin->inputChanges().add(kTime, 1.0); // "1" synced, a bar free
        EXPECT_EQ(measureEchoDelay(*plugin, c.rate, 4096, 6.5), c.bar);
    }
}

// The memory's size is no part of a project: the same settings save the same state at any rate.
TEST_F(WholeBarDelayTest, TheSavedStateDoesNotDependOnTheRate)
{
    std::vector<std::vector<uint8_t>> states;
    for (const double rate : {44100.0, 192000.0}) {
        auto plugin = started(rate, 512);
        ASSERT_TRUE(plugin);
        plugin->inputChanges().add(kTime, 1.0);
        plugin->inputChanges().add(kFeedback, 0.6);
        render(*plugin, noise<float>(2, 2048), 512);
        const auto state = plugin->componentState();
        ASSERT_TRUE(state);
        states.push_back(*state);
    }
    EXPECT_EQ(states[0], states[1]);
}

} // namespace
