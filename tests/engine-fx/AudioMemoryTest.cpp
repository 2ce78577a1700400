// The delay memory holds a whole bar at 40 BPM at every rate up to 192 kHz, within the budget sessions with
// dozens of instances can afford.
#include "Ondrel3FX.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(AudioMemoryTest, ABarAt40BpmFitsWithinTheBudget)
{
    constexpr double kMiB = 1024.0 * 1024.0;
    struct Case
    {
        double rate;
        double budgetMiB;
    };
    for (const Case c : {Case {44100, 12}, Case {48000, 12}, Case {96000, 48}, Case {192000, 48}}) {
        SCOPED_TRACE(c.rate);
        Ondrel3FX fx;
        fx.resume(c.rate, 4096);
        const double mib = static_cast<double>(fx.audioMemoryBytes()) / kMiB;
        std::printf("audio memory at %.0f Hz, blocks of 4096: %.2f MiB\n", c.rate, mib);
        EXPECT_LE(mib, c.budgetMiB);
        EXPECT_GE(fx.delay.bufferL.capacity - 1, 6.0 * c.rate);
        EXPECT_EQ(fx.delay.loopCapacity, fx.delay.bufferL.capacity);
    }
}

} // namespace
