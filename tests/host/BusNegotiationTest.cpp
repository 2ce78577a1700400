/*
 * Asks the plug-in for speaker arrangements as a host would and checks both its answers and the
 * buses it ends up with. A table drives the main test: each case sends its requests in order to a
 * new instance, then reads the bus names and arrangements back and compares them with the expected
 * state. The other tests cover the buses declared at the start, requests with the wrong number of
 * buses, and sound passing through a mono pair.
 */
#include "BundleFixture.h"

#include "host/TextConversion.h"

#include "pluginterfaces/vst/vstspeaker.h"

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

struct BusState
{
    std::string inName;
    SpeakerArrangement in;
    std::string outName;
    SpeakerArrangement out;
};

BusState busesOf(host::PluginInstance& plugin)
{
    // Zeroed first because the results of the calls below are not checked: an arrangement that a
    // query leaves untouched stays 0, which matches no state expected here.
    BusState state {};
    BusInfo info {};
    plugin.component()->getBusInfo(kAudio, kInput, 0, info);
    state.inName = host::toUtf8(reinterpret_cast<const char16_t*>(info.name));
    plugin.component()->getBusInfo(kAudio, kOutput, 0, info);
    state.outName = host::toUtf8(reinterpret_cast<const char16_t*>(info.name));
    plugin.processor()->getBusArrangement(kInput, 0, state.in);
    plugin.processor()->getBusArrangement(kOutput, 0, state.out);
    return state;
}

struct Request
{
    SpeakerArrangement in;
    SpeakerArrangement out;
    tresult answer;
};

// The state in `after` is compared once, when the last request has been answered, so the steps
// between are checked by their answers alone.
struct NegotiationCase
{
    const char* label;
    std::vector<Request> requests; // made in order, each with its expected answer
    BusState after;
};

using namespace SpeakerArr;
const BusState kStereoBuses {"Stereo In", kStereo, "Stereo Out", kStereo};
const BusState kMonoBuses {"Mono In", kMono, "Mono Out", kMono};

// A refusal does not keep the previous layout: after mono is accepted, asking for mono in and
// stereo out is refused and leaves stereo on both sides. Input and output may differ as long as
// both have two channels, and the buses then keep their stereo names while reporting the requested
// arrangements.
const NegotiationCase kCases[] = {
    {"mono in, mono out", {{kMono, kMono, kResultOk}}, kMonoBuses},
    {"mono twice", {{kMono, kMono, kResultOk}, {kMono, kMono, kResultOk}}, kMonoBuses},
    {"mono in, stereo out", {{kMono, kStereo, kResultFalse}}, kStereoBuses},
    {"stereo in, mono out", {{kStereo, kMono, kResultFalse}}, kStereoBuses},
    {"surround", {{k51, k51, kResultFalse}}, kStereoBuses},
    {"back to stereo", {{kMono, kMono, kResultOk}, {kStereo, kStereo, kResultOk}}, kStereoBuses},
    {"refusal after mono restores stereo", {{kMono, kMono, kResultOk}, {kMono, kStereo, kResultFalse}}, kStereoBuses},
    {"other two-channel layouts",
     {{kStereoSurround, kStereoCenter, kResultOk}},
     {"Stereo In", kStereoSurround, "Stereo Out", kStereoCenter}},
};

using BusNegotiationTest = BundleTest;

} // namespace

TEST_F(BusNegotiationTest, DeclaresStereoAudioAndMidiBuses)
{
    auto plugin = instantiate();
    ASSERT_TRUE(plugin);
    auto buses = busesOf(*plugin);
    EXPECT_EQ(buses.inName, "Stereo In");
    EXPECT_EQ(buses.outName, "Stereo Out");
    EXPECT_EQ(buses.in, kStereo);
    EXPECT_EQ(buses.out, kStereo);
    struct EventBus
    {
        BusDirection direction;
        const char* name;
    };
    for (auto [direction, name] : {EventBus {kInput, "MIDI In"}, EventBus {kOutput, "MIDI Out Ondrel3"}}) {
        // Checked before bus 0 is queried, and fatal, so the fields below are read only when that
        // bus exists.
        ASSERT_EQ(plugin->component()->getBusCount(kEvent, direction), 1);
        BusInfo info {};
        ASSERT_EQ(plugin->component()->getBusInfo(kEvent, direction, 0, info), kResultOk);
        EXPECT_EQ(host::toUtf8(reinterpret_cast<const char16_t*>(info.name)), name);
        EXPECT_EQ(info.channelCount, 16);
        EXPECT_EQ(info.busType, kMain);
        EXPECT_EQ(info.flags, BusInfo::kDefaultActive);
    }
    for (auto direction : {kInput, kOutput}) {
        ASSERT_EQ(plugin->component()->getBusCount(kAudio, direction), 1);
        BusInfo info {};
        plugin->component()->getBusInfo(kAudio, direction, 0, info);
        EXPECT_EQ(info.busType, kMain);
        EXPECT_EQ(info.flags, BusInfo::kDefaultActive);
    }
}

TEST_F(BusNegotiationTest, NegotiatesAsHostsAsk)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // A new instance for each case, so that no arrangement carries over from the one before.
        auto plugin = instantiate();
        ASSERT_TRUE(plugin);
        for (auto request : c.requests)
            EXPECT_EQ(plugin->setBusArrangements(request.in, request.out), request.answer);
        auto buses = busesOf(*plugin);
        EXPECT_EQ(buses.inName, c.after.inName);
        EXPECT_EQ(buses.in, c.after.in);
        EXPECT_EQ(buses.outName, c.after.outName);
        EXPECT_EQ(buses.out, c.after.out);
    }
}

TEST_F(BusNegotiationTest, RefusesAnythingButOneInputAndOneOutput)
{
    auto plugin = instantiate();
    ASSERT_TRUE(plugin);
    // Two entries, because the first call below announces two inputs and the plug-in may read
    // both.
    SpeakerArrangement two[2] = {kStereo, kStereo};
    EXPECT_EQ(plugin->processor()->setBusArrangements(two, 2, two, 1), kResultFalse);
    EXPECT_EQ(plugin->processor()->setBusArrangements(two, 1, two, 0), kResultFalse);
    EXPECT_EQ(busesOf(*plugin).inName, "Stereo In");
}

TEST_F(BusNegotiationTest, MonoBusesProcessOneChannel)
{
    auto plugin = instantiate();
    ASSERT_TRUE(plugin);
    // Arrangements have to be settled before start(), as VST 3 allows changing them only while the
    // component is inactive.
    ASSERT_EQ(plugin->setBusArrangements(kMono, kMono), kResultOk);
    ASSERT_EQ(plugin->start(44100, 512), kResultOk);
    ASSERT_EQ(plugin->inputChannels(), 1);
    auto output = render(*plugin, impulse<float>(1, 44100 * 2, 44100), 512);
    // The impulse sits at frame 44100 and the search starts 200 frames later to pass over the dry
    // sample. The echo is expected a quarter of a second after the impulse, at 44100 + 11025 =
    // 55125, give or take 2 frames.
    EXPECT_NEAR(static_cast<double>(peakIndex(output[0], 44100 + 200, output[0].size())), 44100 + 11025, 2);
}
