/*
 * Pins down what a host sees of the plug-in's parameters through the controller: ids, titles,
 * flags, defaults, displayed text, units and MIDI mapping. The table from expectedParameters() is
 * the reference for two tests, one comparing full descriptions and one deriving the flags expected
 * under different host names. Every test instantiates its own plug-in through the bundle fixture
 * and asserts that this worked before touching it. Parameters are compared by index, so a change
 * in registration order fails just like a changed value.
 */
#include "BundleFixture.h"

#include "host/TextConversion.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstmidilearn.h"
#include "pluginterfaces/vst/ivstunits.h"

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int32 A = ParameterInfo::kCanAutomate;
constexpr int32 R = ParameterInfo::kIsReadOnly;
constexpr int32 L = ParameterInfo::kIsList;
constexpr int32 H = ParameterInfo::kIsHidden;

// Default and start value are separate because they differ for ids 10, 12 and 53, which default to
// 0 but start at 1.
struct ExpectedParameter
{
    ParamID id;
    std::string title;
    std::string units;
    int32 steps;
    int32 flags;
    double defaultValue;
    double start;
};

// What a host enumerates, in order.
std::vector<ExpectedParameter> expectedParameters()
{
    std::vector<ExpectedParameter> table = {
        {0, "Dry/Wet", "%", 0, A, 0.5, 0.5},
        {1, "Volume", "dB", 0, A, 0.75, 0.75},
        {2, "Time", "", 0, A, 0.5, 0.5},
        {3, "Feedback", "%", 0, A, 0.25, 0.25},
        {4, "Filter", "%", 0, A, 0.5, 0.5},
        {5, "PingPong", "", 0, A, 0, 0},
        {6, "BPM Sync", "", 0, A, 1, 1},
        {7, "Pitch On/Off", "", 0, A, 1, 1},
        {8, "Inverse Polarity", "", 0, A, 0, 0},
        {9, "Freeze", "", 0, A, 0, 0},
        {10, "tab select", "", 1, R | L | H, 0, 1},
        {11, "seqParamSelect", "", 4, R | L | H, 0, 0},
        {12, "seqSpeedSelect", "", 3, R | L | H, 0, 1},
    };
    // Step numbers count from 1, so step1 has id 13 and step32 has id 44; id 45 stays unused.
    for (ParamID step = 1; step <= 32; ++step)
        table.push_back({12 + step, "step" + std::to_string(step), "", 0, R | H, 0.5, 0.5});
    // The order here is the enumeration order, not the id order: 52 comes before 51. With 13
    // entries above and 32 steps, these 8 bring the total to 53.
    std::vector<ExpectedParameter> rest = {
        {46, "recall", "", 1, L | H, 0, 0},     {47, "alwaysrunseq", "", 1, A, 0, 0},
        {48, "PitchUp", "%", 0, A, 0.5, 0.5},   {49, "PitchDown", "%", 0, A, 0.5, 0.5},
        {50, "Scope Speed", "%", 0, A, 0, 0},   {52, "Knob Speed", "%", 0, A, 1, 1},
        {51, "autoprmseq", "", 1, L | H, 0, 0}, {53, "timefreeze", "", 1, A | L, 0, 1},
    };
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

// The interface works with UTF-16 buffers, while the expected texts are UTF-8 strings.
std::string text(const String128 value) { return host::toUtf8(reinterpret_cast<const char16_t*>(value)); }

using ParameterSetTest = BundleTest;

} // namespace

TEST_F(ParameterSetTest, HostSeesFiftyThreeParametersInRegistrationOrder)
{
    host::HostOptions asRegistered; // start values as registration leaves them, before the processor's state
    asRegistered.handStateToController = false;
    auto plugin = instantiate(asRegistered);
    ASSERT_TRUE(plugin);
    auto parameters = plugin->parameters();
    auto expected = expectedParameters();
    // Both sizes are asserted, not merely expected, because the loop indexes the two vectors
    // together and must not run past either.
    ASSERT_EQ(parameters.size(), 53u);
    ASSERT_EQ(expected.size(), 53u);
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& info = parameters[i];
        const auto& want = expected[i];
        SCOPED_TRACE("index " + std::to_string(i) + " " + want.title);
        EXPECT_EQ(info.id, want.id);
        EXPECT_EQ(text(info.title), want.title);
        EXPECT_EQ(text(info.shortTitle), "");
        EXPECT_EQ(text(info.units), want.units);
        EXPECT_EQ(info.stepCount, want.steps);
        EXPECT_EQ(info.flags, want.flags);
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, want.defaultValue);
        EXPECT_EQ(info.unitId, 0);
        EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(want.id), want.start);
    }
}

TEST_F(ParameterSetTest, IdsFortyFiveAndFiftyFourAreNoParameters)
{
    auto plugin = instantiate();
    ASSERT_TRUE(plugin);
    // 45 is the gap between step32 (44) and recall (46), and 54 is one past the highest id in use.
    for (ParamID id : {45u, 54u}) {
        SCOPED_TRACE(id);
        for (const auto& info : plugin->parameters())
            EXPECT_NE(info.id, id);
        String128 string {};
        EXPECT_NE(plugin->controller()->getParamStringByValue(id, 0.5, string), kResultOk);
        EXPECT_NE(plugin->controller()->setParamNormalized(id, 0.5), kResultOk);
    }
}

TEST_F(ParameterSetTest, OneRootUnit)
{
    auto plugin = instantiate();
    ASSERT_TRUE(plugin);
    // FUnknownPtr queries the controller for the interface and stays null if it is not offered, so
    // it has to be checked before the first call.
    FUnknownPtr<IUnitInfo> units(plugin->controller());
    ASSERT_TRUE(units);
    ASSERT_EQ(units->getUnitCount(), 1);
    UnitInfo root {};
    ASSERT_EQ(units->getUnitInfo(0, root), kResultOk);
    EXPECT_EQ(root.id, 0);
    // In the SDK -1 stands for "no parent unit", and further down for "no program list".
    EXPECT_EQ(root.parentUnitId, -1);
    EXPECT_EQ(text(root.name), "Root");
    EXPECT_EQ(root.programListId, -1);
}

TEST_F(ParameterSetTest, ValuesReadAsTheHostShowsThem)
{
    auto plugin = instantiate();
    ASSERT_TRUE(plugin);
    struct Case
    {
        ParamID id;
        double value;
        const char* shown;
    };
    // Plain values show four decimals, so 0.123456 rounds to 0.1235. List values pick an entry by
    // value times step count: id 12 has 3 steps, so 1/3 gives entry 1, "/4", and 1.0 gives entry
    // 3, "x1". For id 46 the lower value reads "ON", unlike id 47.
    const Case cases[] = {
        {0, 0.5, "0.5000"},  {3, 0.123456, "0.1235"}, {10, 0.0, "SEQ"}, {10, 1.0, "OSC"},
        {11, 1.0, "Filter"}, {12, 1.0 / 3, "/4"},     {12, 1.0, "x1"},  {46, 0.0, "ON"},
        {47, 1.0, "ON"},     {47, 0.0, "OFF"},        {53, 0.0, "OFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        String128 string {};
        ASSERT_EQ(plugin->controller()->getParamStringByValue(c.id, c.value, string), kResultOk);
        EXPECT_EQ(text(string), c.shown);
    }
    // Starts outside the normalized range, so a call that reports success without writing a result
    // fails the comparison below.
    ParamValue parsed = -1;
    std::u16string osc = u"OSC";
    ASSERT_EQ(plugin->controller()->getParamValueByString(10, reinterpret_cast<TChar*>(osc.data()), parsed), kResultOk);
    EXPECT_EQ(parsed, 1.0);
}

TEST_F(ParameterSetTest, PresonusHostsSeeEveryParameterAutomatable)
{
    struct Host
    {
        std::u16string name;
        bool presonus;
    };
    // The name is matched anywhere in the string and without regard to case, but a space inside it
    // breaks the match.
    const Host hosts[] = {
        {u"Studio One/PreSonus", true}, {u"presonus", true}, {u"PRESONUS Capture", true}, {u"Ardour", false},
        {u"Pre Sonus", false},          {u"", false},
    };
    const auto expected = expectedParameters();
    for (const auto& host : hosts) {
        // Lookup of a name before :: ignores variables, so host:: still means the namespace
        // although the loop variable is also called host.
        SCOPED_TRACE(host::toUtf8(host.name));
        host::HostOptions options;
        options.hostName = host.name;
        auto plugin = instantiate(options);
        ASSERT_TRUE(plugin);
        auto parameters = plugin->parameters();
        ASSERT_EQ(parameters.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            int32 want = expected[i].flags;
            // From id 10 up, read-only and hidden are dropped, automatable is added and the list
            // flag survives: id 10 goes from R | L | H to L | A. Lower ids already carry A alone,
            // so they need no adjustment.
            if (host.presonus && expected[i].id >= 10)
                want = (want & ~(R | H)) | A;
            EXPECT_EQ(parameters[i].flags, want) << "id " << expected[i].id;
        }
    }
}

TEST_F(ParameterSetTest, NoMidiControllerIsMappedAndNoneIsLearned)
{
    auto plugin = instantiate();
    ASSERT_TRUE(plugin);
    FUnknownPtr<IMidiMapping> mapping(plugin->controller());
    FUnknownPtr<IMidiLearn> learn(plugin->controller());
    ASSERT_TRUE(mapping);
    ASSERT_TRUE(learn);
    struct Request
    {
        int32 bus;
        int16 channel;
        CtrlNumber controller;
    };
    // Covers both ends of the channel and controller ranges, the special numbers above 127, a
    // second bus and negative arguments; every request must get the same refusal.
    const Request requests[] = {
        {0, 0, 0}, {0, 0, kCtrlModWheel}, {0, 15, 127}, {0, 3, kPitchBend}, {1, 0, kAfterTouch}, {-1, -1, -1},
    };
    for (const auto& r : requests) {
        ParamID id = 12345;
        EXPECT_EQ(mapping->getMidiControllerAssignment(r.bus, r.channel, r.controller, id), kResultFalse);
        EXPECT_EQ(learn->onLiveMIDIControllerInput(r.bus, r.channel, r.controller), kResultFalse);
    }
}
