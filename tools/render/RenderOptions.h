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

struct RenderOptions
{
    std::string input;  // empty with --demo
    std::string output;
    std::vector<ParameterSetting> settings;
    double tempo = 120.0;
    bool playing = true;
    std::optional<int> rate; // --rate; the demo's rate, or a check against the input's
    int block = 512;
    std::string plugin; // empty: the default bundle
    bool demo = false;
    bool help = false;
};

// The options, or a one-line error in `error`.
std::optional<RenderOptions> parseArguments(const std::vector<std::string>& arguments, std::string& error);

const char* usage();

} // namespace ondrel3::render
