#pragma once
// The command line of ondrel3-render. Parsing checks everything that can be checked without the plug-in or the
// files, so that a mistake is reported before anything is loaded or written.

#include <optional>
#include <string>
#include <vector>

namespace ondrel3::render {

struct ParameterSetting
{
    std::string name; // a title (any case) or an id
    double value;     // normalized, 0..1
};

// A 32-step pattern for one sequencer track.
struct SequencePattern
{
    int track = 0; // 0 Dry/Wet, 1 Volume, 2 Time, 3 Feedback, 4 Filter
    std::vector<double> steps;
};

struct RenderOptions
{
    std::string input; // empty with --demo
    std::string output;
    std::vector<ParameterSetting> settings;
    double tempo = 120.0;
    bool playing = true;
    std::optional<int> rate; // --rate; the demo's rate, or a check against the input's
    int block = 512;
    std::string plugin;     // empty: the default bundle
    std::string loadState;  // --state: a component-state chunk applied before anything else
    std::string saveState;  // --save-state: the chunk after the render
    std::string loadPreset; // --preset: a .vstpreset file's component state
    std::string savePreset; // --save-preset: a .vstpreset file after the render
    std::vector<SequencePattern> patterns;
    bool demo = false;
    bool help = false;
};

// The options, or a one-line error in `error`.
std::optional<RenderOptions> parseArguments(const std::vector<std::string>& arguments, std::string& error);

const char* usage();

} // namespace ondrel3::render
