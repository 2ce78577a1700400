// The echo tail as a host sees it: what getTailSamples answers, when the host is told it changed, and the
// silent blocks the plug-in skips once the echoes have died away.
//
// The delay line adds a tiny dither (up to 2.1e-5) to its feedback path, so its output never falls below
// about -100 dB even long after the input stopped. The echoes themselves are told apart from it by rendering
// a signal and its negation: half their difference is what the signal left (the dither cancels), half their
// sum is the dither.
#include "BundleFixture.h"

#include "shell/MessageNames.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cmath>

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kRate = 48000;
constexpr int32_t kBlock = 480;
constexpr double kMinus120dB = 1e-6;
constexpr ParamID kFilter = 4;
constexpr ParamID kPingPong = 5;
constexpr ParamID kFreeze = 9;
constexpr ParamID kSelectedLane = 11;
constexpr ParamID kRecall = 46;

struct Settings
{
    const char* label;
    double feedback;
    double time; // sync steps: 0.3 "1/16", 0.5 "1/8", 0.7 "1/4"
    double filter;
    bool playing = false;
};

class EchoTailTest : public BundleTest
{
protected:
    std::unique_ptr<host::PluginInstance> startedWith(const Settings& s)
    {
        auto plugin = started(kRate, kBlock);
        if (!plugin)
            return plugin;
        plugin->transport().setSampleRate(kRate);
        plugin->transport().setPlaying(s.playing);
        plugin->inputChanges().add(kFeedback, s.feedback);
        plugin->inputChanges().add(kTime, s.time);
        plugin->inputChanges().add(kFilter, s.filter);
        render(*plugin, Channels<float>(2, std::vector<float>(kBlock)), kBlock); // the changes, and the tail
        return plugin;
    }

    // Stereo noise (peaks at `level`), negated when asked, for `soundSeconds`, then `quiet` until
    // `totalSeconds`; sound again from `returnSeconds` on, if that is given.
    static Channels<float> burst(double soundSeconds, double totalSeconds, float sign, float quiet = 0.0f,
                                 double returnSeconds = 1e9, float level = 0.9f)
    {
        auto signal = noise<float>(2, static_cast<size_t>(totalSeconds * kRate), 5);
        for (auto& channel : signal)
            for (size_t i = 0; i < channel.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                channel[i] = t < soundSeconds || t >= returnSeconds ? sign * 2.0f * level * channel[i] : quiet;
            }
        return signal;
    }
};

// What a signal left in an output rendered for it and for its negation, per frame (the larger channel).
std::vector<double> signalPart(const Channels<float>& forSignal, const Channels<float>& forNegation)
{
    std::vector<double> part(forSignal[0].size());
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < part.size(); ++i)
            part[i] = std::max(part[i], 0.5 * std::abs(double(forSignal[c][i]) - double(forNegation[c][i])));
    return part;
}

// The reported tail is where the echoes of a loud burst really fall below -120 dB, and not far beyond.
// The reference never skips a block: its silence is 1e-30, which the plug-in has to treat as sound.
TEST_F(EchoTailTest, TheReportedTailIsWhereTheEchoesFallBelowMinus120dB)
{
    const Settings cases[] = {
        {"default settings", 0.25, 0.5, 0.5},
        {"feedback 0.6, a quarter note, playing", 0.6, 0.7, 0.5, true},
        {"feedback 0.9, a sixteenth, dark filter", 0.9, 0.3, 0.2},
    };
    for (const Settings& s : cases) {
        SCOPED_TRACE(s.label);
        auto forSignal = startedWith(s), forNegation = startedWith(s);
        ASSERT_TRUE(forSignal && forNegation);
        const uint32 tail = forSignal->processor()->getTailSamples();
        ASSERT_NE(tail, kInfiniteTail);
        const double burstSeconds = 0.5;
        const double total = burstSeconds + tail / kRate + 0.5;
        const auto part = signalPart(render(*forSignal, burst(burstSeconds, total, 1, 1e-30f), kBlock),
                                     render(*forNegation, burst(burstSeconds, total, -1, 1e-30f), kBlock));
        size_t lastLoud = 0;
        for (size_t i = 0; i < part.size(); ++i)
            if (part[i] > kMinus120dB)
                lastLoud = i;
        const size_t burstEnd = static_cast<size_t>(burstSeconds * kRate);
        ASSERT_GT(lastLoud, burstEnd);
        EXPECT_LT(lastLoud - burstEnd, tail);
        EXPECT_GT(lastLoud - burstEnd, tail / 2) << "a tail far longer than the echoes";
    }
}

TEST_F(EchoTailTest, TheTailIsEndlessWhereTheRepeatsCanSustain)
{
    struct Case
    {
        const char* label;
        Settings settings;
        ParamID extra;
        double extraValue;
        bool endless;
    };
    const Case cases[] = {
        {"default settings", {"", 0.25, 0.5, 0.5}, kDryWet, 0.5, false},
        {"freeze", {"", 0.25, 0.5, 0.5}, kFreeze, 1.0, true},
        {"feedback at the top, playing", {"", 1.0, 0.5, 0.5, true}, kDryWet, 0.5, true},
        {"feedback at the top, stopped (capped at 0.95)", {"", 1.0, 0.5, 0.5}, kDryWet, 0.5, false},
        {"filter in its upper half: the low-pass rings at Nyquist", {"", 0.25, 0.5, 0.8}, kDryWet, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto plugin = startedWith(c.settings);
        ASSERT_TRUE(plugin);
        plugin->inputChanges().add(c.extra, c.extraValue);
        render(*plugin, Channels<float>(2, std::vector<float>(kBlock)), kBlock);
        EXPECT_EQ(plugin->processor()->getTailSamples() == kInfiniteTail, c.endless);
    }
    // Before activation the main thread works it out itself: an eighth note at 44.1 kHz, feedback 0.25.
    auto fresh = instantiate();
    ASSERT_TRUE(fresh);
    const uint32 tail = fresh->processor()->getTailSamples();
    EXPECT_GT(tail, 10u * 11025u);
    EXPECT_LT(tail, 20u * 11025u);
}

// The host hears of a new tail once the settings rest, not at every step of a knob being turned.
TEST_F(EchoTailTest, TheHostIsToldOnceTheTailHasSettled)
{
    auto plugin = startedWith({"", 0.25, 0.5, 0.5});
    ASSERT_TRUE(plugin);
    const Channels<float> block(2, std::vector<float>(kBlock));
    const auto restarts = [&] { return plugin->componentHandler().restarts(); };
    plugin->advanceTime(1000);
    EXPECT_TRUE(restarts().empty());

    for (int step = 1; step <= 20; ++step) // a feedback sweep, one move every 10 ms
    {
        plugin->inputChanges().add(kFeedback, 0.25 + 0.02 * step);
        render(*plugin, block, kBlock);
        plugin->advanceTime(10);
    }
    EXPECT_TRUE(restarts().empty()) << "told while the knob was still moving";
    render(*plugin, block, kBlock);
    plugin->advanceTime(1000);
    ASSERT_EQ(restarts().size(), 1u);
    EXPECT_EQ(restarts()[0], kLatencyChanged);

    plugin->inputChanges().add(kFreeze, 1.0);
    render(*plugin, block, kBlock);
    plugin->advanceTime(1000);
    ASSERT_EQ(restarts().size(), 2u);
    EXPECT_EQ(plugin->processor()->getTailSamples(), kInfiniteTail);
}

// Long after the echoes died, silent input costs nothing and comes out as flagged silence; when sound
// returns, the output is what a render that never skipped gives, to -120 dB, apart from the dither. Ping-pong
// and a suspended Dry/Wet lane keep running through the silence: the pan's phase, the lane's position and
// its step values must be where rendering would have left them when the lane is recalled with the sound.
TEST_F(EchoTailTest, SilenceAfterTheTailIsSkippedAndSoundResumesAsRendered)
{
    // Below the feedback path's clip, which would mix the dither into what the signal leaves.
    constexpr float kUnclipped = 0.3f;
    const double soundEnd = 1.0, soundReturns = 6.5, total = 8.0;
    const auto soundEndFrame = static_cast<size_t>(soundEnd * kRate);
    const auto returnFrame = static_cast<size_t>(soundReturns * kRate);

    struct Run
    {
        float sign;
        float quiet; // 1e-30: never skipped
        std::unique_ptr<host::PluginInstance> plugin;
        Channels<float> output;
    } runs[] = {{1, 0, nullptr, {}}, {-1, 0, nullptr, {}}, {1, 1e-30f, nullptr, {}}, {-1, 1e-30f, nullptr, {}}};
    for (Run& run : runs) {
        run.plugin = startedWith({"", 0.25, 0.5, 0.5, true});
        ASSERT_TRUE(run.plugin);
        host::PluginInstance& plugin = *run.plugin;
        plugin.inputChanges().add(kPingPong, 1.0);
        plugin.inputChanges().add(kSelectedLane, 0.0);
        render(plugin, Channels<float>(2, std::vector<float>(kBlock)), kBlock);
        for (int step = 0; step < 32; ++step) {
            StepRecord record;
            record.stepIndex = step;
            record.stepValue = 0.1 + 0.8 * (step % 5) / 4.0;
            plugin.sendToComponent(Ondrel3Messages::kBinaryMessage, Ondrel3Messages::kSetStepValue, &record,
                                   sizeof(record));
        }
        plugin.inputChanges().add(kDryWet, 0.5); // the knob takes over: the lane is suspended
        render(plugin, Channels<float>(2, std::vector<float>(kBlock)), kBlock);
    }
    const uint32 tail = runs[0].plugin->processor()->getTailSamples();
    ASSERT_LT(soundEnd + tail / kRate + 1.0, soundReturns) << "the gap must outlast the tail";
    // Skipping starts with the first block that begins a whole tail after the sound.
    const size_t firstSkipped = (soundEndFrame + tail + kBlock - 1) / kBlock * kBlock;

    for (Run& run : runs) {
        SCOPED_TRACE(run.quiet);
        const auto input = burst(soundEnd, total, run.sign, run.quiet, soundReturns, kUnclipped);
        run.output = Channels<float>(2, std::vector<float>(input[0].size()));
        for (size_t start = 0; start < input[0].size(); start += kBlock) {
            float* in[2] = {const_cast<float*>(input[0].data() + start), const_cast<float*>(input[1].data() + start)};
            float* out[2] = {run.output[0].data() + start, run.output[1].data() + start};
            if (start == returnFrame)
                run.plugin->inputChanges().add(kRecall, 0.0);
            ASSERT_EQ(run.plugin->process(in, out, kBlock), kResultOk);
            const bool expectSkipped = run.quiet == 0 && start >= firstSkipped && start < returnFrame;
            ASSERT_EQ(run.plugin->outputSilenceFlags(), expectSkipped ? 3u : 0u) << "block at " << start;
            for (size_t i = start; expectSkipped && i < start + kBlock; ++i)
                ASSERT_TRUE(run.output[0][i] == 0.0f && run.output[1][i] == 0.0f) << "flagged but not silent";
        }
    }

    double signalError = 0, ditherDifference = 0, loudest = 0;
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = returnFrame; i < runs[0].output[c].size(); ++i) {
            const double a = runs[0].output[c][i], b = runs[1].output[c][i];
            const double r = runs[2].output[c][i], q = runs[3].output[c][i];
            signalError = std::max(signalError, std::abs(0.5 * (a - b) - 0.5 * (r - q)));
            ditherDifference = std::max(ditherDifference, std::abs(0.5 * (a + b) - 0.5 * (r + q)));
            loudest = std::max(loudest, std::abs(r));
        }
    EXPECT_GT(loudest, 0.2);
    EXPECT_LT(signalError, kMinus120dB);
    EXPECT_LT(ditherDifference, 1e-4) << "beyond the dither floor";
}

} // namespace
