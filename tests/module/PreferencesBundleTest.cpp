// The stored defaults as a host sees them: new instances of the built bundle start from the preferences
// file. The file lives in a temporary XDG_CONFIG_HOME (and HOME), set before any instance exists, since
// the bundle reads the environment when an instance is created.
#include "PreferencesTestSupport.h"

#include "shell/PreferencesStore.h"
#include "tests/sequencer-plugin/SequencerBundle.h"

using namespace ondrel3;
using namespace ondrel3::test;
using namespace PreferencesTest;
using namespace TestFiles;
namespace fs = std::filesystem;

namespace {

// Serves both as the parameter id asked of the controller and as the slot index into the
// processor's state. startOfNewInstance reads the same slot through a literal 52.
constexpr ParamID kKnobSpeed = 52;

struct StartState
{
    double knobSpeed;    // the engine's value, as the processor's state reports it
    double alwaysRunSeq; // id 47, likewise
    int32_t width;       // the controller's remembered editor rectangle, as its state reports it
    int32_t height;
};

class PreferencesBundleTest : public BundleTest
{
protected:
    fs::path preferencesFile() const { return temp.path() / "xdg" / "velmora" / "ondrel3" / "preferences.json"; }

    std::unique_ptr<host::PluginInstance> newInstance(bool handStateToController = true)
    {
        host::HostOptions options;
        options.handStateToController = handStateToController;
        return instantiate(options);
    }

    // Creates an instance, reads both states and drops it again. If no instance could be made, the
    // result is all zeros, which matches no expectation in these tests, so the failure still
    // shows.
    StartState startOfNewInstance()
    {
        auto plugin = newInstance();
        if (!plugin)
            return {};
        // value_or replaces a state that could not be read with zero-filled bytes, where value()
        // would throw out of the test.
        const std::vector<uint8_t> component = plugin->componentState().value_or(std::vector<uint8_t>(1024));
        const std::vector<uint8_t> controller = plugin->controllerState().value_or(std::vector<uint8_t>(24));
        return {slot(component, 52), slot(component, kAlwaysRunSeq), field<int32_t>(controller, 8),
                field<int32_t>(controller, 12)};
    }

    // Must stay above the two environment members: their initialisers call temp.path(), and
    // members are built in declaration order. Destruction runs in reverse, so the variables are
    // released before the folder.
    TempFolder temp;
    const ScopedEnvironment configHome {"XDG_CONFIG_HOME", (temp.path() / "xdg").string()};
    const ScopedEnvironment home {"HOME", (temp.path() / "home").string()};
};

void expectStart(const StartState& seen, const StartState& expected)
{
    EXPECT_DOUBLE_EQ(seen.knobSpeed, expected.knobSpeed);
    EXPECT_DOUBLE_EQ(seen.alwaysRunSeq, expected.alwaysRunSeq);
    EXPECT_EQ(seen.width, expected.width);
    EXPECT_EQ(seen.height, expected.height);
}

// What an instance starts from when the file gives nothing to use.
const StartState kBuiltIn {1.0, 0.0, 600, 430};

TEST_F(PreferencesBundleTest, SavedDefaultsReachTheEngineAndTheControllerOnlyThroughTheState)
{
    // everyKey puts 0.3 into alwaysRunSeq too, so that field gets 1.0 to tell the two slots apart.
    Ondrel3Preferences::Values saved = everyKey(0.3, 900, 640);
    saved.alwaysRunSeq = 1.0;
    ASSERT_TRUE(Ondrel3Preferences::PreferencesStore().write(saved));
    ASSERT_TRUE(fs::exists(preferencesFile()));

    auto untold = newInstance(false);
    ASSERT_TRUE(untold);
    EXPECT_DOUBLE_EQ(slot(untold->componentState().value(), kKnobSpeed), 0.3);
    EXPECT_DOUBLE_EQ(untold->controller()->getParamNormalized(kKnobSpeed), 1.0); // its own start value
    auto told = newInstance(true);
    ASSERT_TRUE(told);
    EXPECT_DOUBLE_EQ(told->controller()->getParamNormalized(kKnobSpeed), 0.3);
    expectStart(startOfNewInstance(), {0.3, 1.0, 900, 640});

    // Running instances keep what they started with.
    Ondrel3Preferences::Values reset;
    // Only "active" is present, so the write leaves knobspeed 0.3 and the 900 by 640 frame in the
    // file. New instances still start from the built-in values, because active 0 switches the
    // stored ones off.
    reset.active = 0.0;
    ASSERT_TRUE(Ondrel3Preferences::PreferencesStore().write(reset));
    EXPECT_DOUBLE_EQ(slot(told->componentState().value(), kKnobSpeed), 0.3);
    expectStart(startOfNewInstance(), kBuiltIn);
}

TEST_F(PreferencesBundleTest, NewInstancesStartFromWhatTheFileHoldsWhenItIsUsable)
{
    struct Case
    {
        const char* what;
        const char* json;
        StartState expected;
    };
    // The gate comes first: with active 0 or missing, the other keys have no effect. Past the
    // gate, values drop out singly, except that the frame counts only as a pair: a width of 900
    // alone gives 600 by 430, while knobspeed 0.3 beside it still applies.
    const Case cases[] = {
        {"saved",
         R"({"active": 1.0, "knobspeed": 0.3, "alwaysrunseq": 1.0, "framewidth": 900, "frameheight": 640})",
         {0.3, 1.0, 900, 640}},
        {"reset", R"({"active": 0.0, "knobspeed": 0.3, "alwaysrunseq": 1.0, "framewidth": 900, "frameheight": 640})",
         kBuiltIn},
        {"no gate", R"({"knobspeed": 0.3, "framewidth": 900, "frameheight": 640})", kBuiltIn},
        {"a width without a height", R"({"active": 1.0, "knobspeed": 0.3, "framewidth": 900})", {0.3, 0.0, 600, 430}},
        {"a 40000 px window", R"({"active": 1.0, "framewidth": 40000, "frameheight": 28600})", kBuiltIn},
        {"a hostile value", R"({"active": 1.0, "knobspeed": 7, "alwaysrunseq": 1e300})", kBuiltIn},
        {"corrupt", R"({"active": 1.0, "knobspeed": 0.3)", kBuiltIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(preferencesFile(), c.json);
        expectStart(startOfNewInstance(), c.expected);
    }
}

TEST_F(PreferencesBundleTest, ARelativeConfigHomeFallsBackToTheHomeFolder)
{
    // Overrides the fixture's absolute value until the test body ends. HOME still holds the
    // fixture's absolute folder, so the file is looked for under its .config.
    const ScopedEnvironment relative("XDG_CONFIG_HOME", "relative/config");
    writeText(temp.path() / "home" / ".config" / "velmora" / "ondrel3" / "preferences.json",
              R"({"active": 1.0, "knobspeed": 0.3, "framewidth": 1200, "frameheight": 860})");
    expectStart(startOfNewInstance(), {0.3, 0.0, 1200, 860});
}

} // namespace
