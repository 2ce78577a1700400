/*
 * Drives the host-side transport by setting its rate, tempo, signature or position, advancing it
 * in blocks and reading the ProcessContext that context() returns. Each test starts from a new
 * Transport, so what it leaves unset keeps the defaults, and some expected numbers depend on
 * those. advance moves the continuous sample count even when stopped, but the project position
 * only while playing.
 */
#include "host/Transport.h"

#include <gtest/gtest.h>

using namespace ondrel3::host;
using Steinberg::Vst::ProcessContext;

TEST(TransportTest, PlayingAdvancesSamplesAndMusicalPosition)
{
    Transport transport;
    transport.setSampleRate(48000);
    transport.setTempo(90);
    transport.setPlaying(true);
    for (int i = 0; i < 10; ++i)
        transport.advance(48000 / 10); // one second: 1.5 quarter notes at 90 BPM
    const auto& c = transport.context();
    EXPECT_EQ(c.projectTimeSamples, 48000);
    EXPECT_EQ(c.continousTimeSamples, 48000);
    // Ten blocks add 0.15 quarter notes apiece, which may leave a rounding error, so this one
    // needs a tolerance.
    EXPECT_NEAR(c.projectTimeMusic, 1.5, 1e-12);
    EXPECT_EQ(c.barPositionMusic, 0.0);
    EXPECT_EQ(c.systemTime, 1000000000);
    EXPECT_TRUE(c.state & ProcessContext::kPlaying);
}

TEST(TransportTest, StoppedTransportKeepsItsPositionButTimeRuns)
{
    Transport transport;
    transport.locate(5.0);
    transport.advance(44100);
    const auto& c = transport.context();
    EXPECT_EQ(c.projectTimeMusic, 5.0);
    EXPECT_EQ(c.projectTimeSamples, 110250); // 5 quarters at 120 BPM, 44.1 kHz
    // The default bar is four quarters long, so position 5 lies in the bar that begins at 4.
    EXPECT_EQ(c.barPositionMusic, 4.0);
    EXPECT_EQ(c.continousTimeSamples, 44100);
    EXPECT_FALSE(c.state & ProcessContext::kPlaying);
}

TEST(TransportTest, BarPositionFollowsTheTimeSignature)
{
    Transport transport;
    transport.setTimeSignature(6, 8); // 3 quarter notes per bar
    transport.locate(7.5);
    // Bars begin at 0, 3 and 6, so 7.5 belongs to the third.
    EXPECT_EQ(transport.context().barPositionMusic, 6.0);
}

TEST(TransportTest, TempoValidityIsAFlag)
{
    Transport transport;
    transport.setTempoValid(false);
    EXPECT_FALSE(transport.context().state & ProcessContext::kTempoValid);
    transport.setTempoValid(true);
    EXPECT_TRUE(transport.context().state & ProcessContext::kTempoValid);
}
