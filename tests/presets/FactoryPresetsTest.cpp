// The factory presets as the build wrote them: each file is what the table and the processor's state
// writer make of it, reads through the editor's drop reader, loads into a fresh instance of the bundle
// with the table's values, and plays finite, audible audio unlike every other preset's.
#include "BundleFixture.h"

#include "presets/FactoryPresets.h"
#include "presets/PresetWriter.h"
#include "shell/ParameterTable.h"
#include "shell/PresetFileReader.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace ondrel3::test {
namespace {

using Ondrel3Presets::FactoryPreset;
using Ondrel3Presets::factoryPresets;

// One beat at 120 BPM is 22050 frames at this rate. plucks() places its notes by that beat and
// played() sets the same tempo, so tempo-synced echoes line up with the notes only while the two
// agree.
constexpr double kRate = 44100;
constexpr size_t kBlock = 512;

std::string presetPath(const FactoryPreset& preset)
{
    return std::string(ONDREL3_PRESETS_DIR) + "/" + Ondrel3Presets::presetFileName(preset);
}

// A failed read is recorded but does not end the test, since a function that returns a value
// cannot use ASSERT. The caller goes on with whatever the chunk then holds.
std::vector<uint8_t> componentChunk(const FactoryPreset& preset)
{
    Ondrel3Presets::PresetChunks chunks;
    EXPECT_EQ(Ondrel3Presets::readPresetFile(presetPath(preset), chunks), Ondrel3Presets::ReadResult::Ok)
        << preset.name;
    return chunks.component;
}

// The match is exact, upper and lower case included. An unknown title records a failure and yields
// 0, so the caller's own comparison still runs, against parameter 0.
ParamID idOf(const char* title)
{
    for (const auto& entry : Ondrel3Parameters::table())
        if (std::strcmp(entry.title, title) == 0)
            return entry.id;
    ADD_FAILURE() << "no parameter titled " << title;
    return 0;
}

// Two seconds of plucked notes, one a beat at 120 BPM, then two seconds of silence for the echoes.
Channels<float> plucks()
{
    const auto frames = static_cast<size_t>(4 * kRate);
    const auto beat = static_cast<size_t>(kRate / 2);
    Channels<float> signal(2, std::vector<float>(frames, 0.f));
    for (size_t i = 0; i < frames / 2; ++i) {
        // Time restarts at each beat, so each note begins at full envelope and zero phase. By the
        // end of a beat the envelope is down to exp(-15), so the next note starts without a jump.
        const double t = static_cast<double>(i % beat) / kRate;
        // The two sounding seconds hold four beats, which play 440, 330, 440 and 330 Hz.
        const double pitch = (i / beat) % 2 ? 330.0 : 440.0;
        const auto sample = static_cast<float>(0.5 * std::exp(-t * 30.0) * std::sin(2.0 * M_PI * pitch * t));
        signal[0][i] = sample;
        signal[1][i] = sample;
    }
    return signal;
}

// All channels are pooled into one figure. The signal needs at least one sample, because an empty
// one would divide zero by zero.
double rms(const Channels<float>& signal)
{
    double sum = 0;
    size_t count = 0;
    for (const auto& channel : signal)
        for (float sample : channel) {
            sum += static_cast<double>(sample) * sample;
            ++count;
        }
    return std::sqrt(sum / static_cast<double>(count));
}

// The loops take their bounds from `a`, so `b` must have at least as many channels and samples.
double rmsDifference(const Channels<float>& a, const Channels<float>& b)
{
    Channels<float> difference = a;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i)
            difference[c][i] -= b[c][i];
    return rms(difference);
}

class FactoryPresetsTest : public BundleTest
{
protected:
    // A fresh instance with a component state loaded as a host loads it.
    std::unique_ptr<host::PluginInstance> loaded(const std::vector<uint8_t>& chunk)
    {
        auto plugin = instantiate();
        if (plugin) {
            EXPECT_EQ(plugin->setComponentState(chunk), Steinberg::kResultOk);
        }
        return plugin;
    }

    // The plucks through a fresh instance with `chunk` loaded, the song playing at 120 BPM.
    Channels<float> played(const std::vector<uint8_t>& chunk, const Channels<float>& input)
    {
        auto plugin = loaded(chunk);
        // The state goes in before the start, so the first rendered block already plays the
        // preset. The empty result on failure is what a caller can test for.
        if (!plugin || plugin->start(kRate, kBlock) != Steinberg::kResultOk) {
            ADD_FAILURE() << "the plug-in does not start";
            return {};
        }
        plugin->transport().setTempo(120.0);
        plugin->transport().setPlaying(true);
        return render(*plugin, input, kBlock);
    }
};

TEST_F(FactoryPresetsTest, TheBuildWroteEveryPresetOfTheTableAndNothingElse)
{
    // The lower bounds here and on the sequenced presets keep the loops over the table from
    // passing because there was little or nothing to loop over.
    ASSERT_GE(factoryPresets().size(), 12u);
    std::set<std::string> expected;
    size_t sequenced = 0;
    for (const auto& preset : factoryPresets()) {
        // Two presets with the same file name would merge into one entry of the set, and the
        // comparison with the directory could not show it.
        EXPECT_TRUE(expected.insert(Ondrel3Presets::presetFileName(preset)).second) << "twice: " << preset.name;
        sequenced += preset.lanes.empty() ? 0 : 1;
    }
    EXPECT_GE(sequenced, 5u);
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(ONDREL3_PRESETS_DIR))
        written.insert(entry.path().filename().string());
    // Comparing whole sets catches both a preset without a file and a stray file that no preset
    // accounts for.
    EXPECT_EQ(written, expected);
}

TEST(FactoryPresetsReadme, ListsEveryPresetWithItsDescription)
{
    std::ifstream file(ONDREL3_README);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(readme.empty());
    // The search text ends in a newline, so a README line that continues after the description
    // does not match.
    for (const auto& preset : factoryPresets())
        EXPECT_NE(readme.find(std::string("- **") + preset.name + "**: " + preset.description + "\n"),
                  std::string::npos)
            << preset.name;
}

TEST_F(FactoryPresetsTest, EachFileHoldsWhatTheWriterMakesOfTheTable)
{
    for (const auto& preset : factoryPresets()) {
        std::vector<uint8_t> chunk;
        std::string error;
        ASSERT_TRUE(Ondrel3Presets::componentState(preset, chunk, error)) << error;
        EXPECT_EQ(componentChunk(preset), chunk) << preset.name << " is out of date";
    }
}

TEST_F(FactoryPresetsTest, EachLoadsIntoAFreshInstanceWithTheTableValuesAndItsLanes)
{
    for (const auto& preset : factoryPresets()) {
        const auto chunk = componentChunk(preset);
        auto plugin = loaded(chunk);
        ASSERT_TRUE(plugin);
        // These values come from the controller, while the saved chunk below comes from the
        // processor, so both halves of the plug-in are checked against the preset.
        for (const auto& setting : preset.settings)
            EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(idOf(setting.title)), setting.value)
                << preset.name << ": " << setting.title;
        // The processor saves exactly what it loaded: every value and every lane, flags included.
        const auto saved = plugin->componentState();
        ASSERT_TRUE(saved);
        EXPECT_EQ(*saved, chunk) << preset.name;
    }
}

TEST_F(FactoryPresetsTest, EachPlaysFiniteAudibleAudioUnlikeEveryOther)
{
    const auto input = plucks();
    std::vector<Channels<float>> renders;
    for (const auto& preset : factoryPresets()) {
        renders.push_back(played(componentChunk(preset), input));
        // This has to come before the level checks, which need samples to average.
        ASSERT_FALSE(renders.back().empty());
        for (const auto& channel : renders.back())
            for (float sample : channel)
                ASSERT_TRUE(std::isfinite(sample)) << preset.name;
        // Loud enough to hear, and not the dry signal passed through.
        EXPECT_GT(rms(renders.back()), 0.25 * rms(input)) << preset.name << " is nearly silent";
        EXPECT_GT(rmsDifference(renders.back(), input), 0.2 * rms(input)) << preset.name << " adds no echoes";
    }
    const auto& presets = factoryPresets();
    // Each pair is compared once. The difference is measured against the louder of the two, and
    // the indexes fit the table because the renders were added in its order.
    for (size_t a = 0; a < renders.size(); ++a)
        for (size_t b = a + 1; b < renders.size(); ++b)
            EXPECT_GT(rmsDifference(renders[a], renders[b]), 0.25 * std::max(rms(renders[a]), rms(renders[b])))
                << presets[a].name << " sounds like " << presets[b].name;
}

TEST_F(FactoryPresetsTest, TheLanesOfASequencedPresetAreHeard)
{
    const auto input = plucks();
    for (const auto& preset : factoryPresets()) {
        if (preset.lanes.empty())
            continue;
        // The copy keeps every knob setting and drops just the lanes, so a difference between the
        // two renders comes from the lanes.
        FactoryPreset knobsOnly = preset;
        knobsOnly.lanes.clear();
        std::vector<uint8_t> withoutLanes;
        std::string error;
        ASSERT_TRUE(Ondrel3Presets::componentState(knobsOnly, withoutLanes, error)) << error;
        const auto sequenced = played(componentChunk(preset), input);
        const auto still = played(withoutLanes, input);
        EXPECT_GT(rmsDifference(sequenced, still), 0.1 * rms(still)) << preset.name << ": its lanes change little";
    }
}

} // namespace
} // namespace ondrel3::test
