// A Time-track pattern heard in the rendered audio: the delay time changes exactly where a step starts.
#include "SequencerBundle.h"

#include <cmath>
#include <optional>

namespace ondrel3::test {
namespace {

constexpr double kStepSamples = 44100.0 * 60.0 / 120.0 / 8.0; // a 32nd of a 4/4 bar at 120 BPM: 2756.25
constexpr size_t kFrames = 45000;

enum class Transport
{
    Playing,
    Stopped,
    StoppedAlwaysRun
};

class SequencerAudioTest : public BundleTest
{
protected:
    // Renders noise with the Time knob at 0.5; with a pattern, the Time track holds 0.5 on every step
    // except `changedStep`, which asks for a short delay.
    Channels<double> renderTime(std::optional<int> changedStep, Transport transport)
    {
        // 64-bit: the first faded sample may differ by less than a float can show.
        auto plugin = started(44100, 512, Steinberg::Vst::kSample64);
        plugin->transport().setTempo(120);
        plugin->inputChanges().add(kTime, 0.5);
        plugin->inputChanges().add(kFeedback, 0.0);
        plugin->inputChanges().add(kAlwaysRunSeq, transport == Transport::StoppedAlwaysRun ? 1.0 : 0.0);
        std::vector<double> values(32, 0.5);
        if (changedStep)
            values[static_cast<size_t>(*changedStep)] = 0.1;
        if (changedStep) {
            enterPattern<double>(*plugin, 2, values);
        } else {
            plugin->inputChanges().add(kSeqParamSelect, 0.5);
            double silence[2][1] = {{0}, {0}};
            double* channels[2] = {silence[0], silence[1]};
            plugin->process(channels, channels, 1);
        }
        plugin->transport().locate(0.0);
        plugin->transport().setPlaying(transport == Transport::Playing);
        return render(*plugin, noise<double>(2, kFrames), 512);
    }

    static std::optional<size_t> firstDifference(const Channels<double>& a, const Channels<double>& b)
    {
        for (size_t i = 0; i < a[0].size(); ++i)
            if (a[0][i] != b[0][i] || a[1][i] != b[1][i])
                return i;
        return std::nullopt;
    }
};

TEST_F(SequencerAudioTest, ThePlayingTimeTrackChangesTheDelayExactlyAtItsStepStart)
{
    const Channels<double> reference = renderTime(std::nullopt, Transport::Playing);
    // All after the first echo, so that the old time is heard as well.
    for (int step : {5, 9, 14}) {
        SCOPED_TRACE("step " + std::to_string(step));
        const auto difference = firstDifference(reference, renderTime(step, Transport::Playing));
        ASSERT_TRUE(difference.has_value());
        EXPECT_EQ(*difference, static_cast<size_t>(std::ceil(step * kStepSamples)));
    }
}

TEST_F(SequencerAudioTest, AStoppedTransportHoldsTheTrackUnlessAlwaysRunIsOn)
{
    EXPECT_FALSE(firstDifference(renderTime(std::nullopt, Transport::Stopped), renderTime(3, Transport::Stopped)));

    // Running on its own, the sequencer was already clocked by the one-sample block that entered the
    // pattern, so its steps come one sample earlier than in the render.
    const auto running = firstDifference(renderTime(std::nullopt, Transport::StoppedAlwaysRun),
                                         renderTime(9, Transport::StoppedAlwaysRun));
    ASSERT_TRUE(running.has_value());
    EXPECT_EQ(*running, static_cast<size_t>(std::ceil(9 * kStepSamples)) - 1);
}

} // namespace
} // namespace ondrel3::test
