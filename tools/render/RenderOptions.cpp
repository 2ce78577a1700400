#include "RenderOptions.h"

#include <charconv>
#include <cmath>

namespace ondrel3::render {

namespace {

constexpr double kMinTempo = 1.0;
constexpr double kMaxTempo = 999.0;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 384000;
constexpr int kMaxBlock = 16384;

bool parseNumber(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool parseInteger(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::optional<ParameterSetting> parseSetting(const std::string& text, std::string& error)
{
    auto equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0)
    {
        error = "--set needs NAME=VALUE, got '" + text + "'";
        return std::nullopt;
    }
    ParameterSetting setting{text.substr(0, equals), 0.0};
    std::string value = text.substr(equals + 1);
    if (!parseNumber(value, setting.value) || setting.value < 0.0 || setting.value > 1.0)
    {
        error = "value of '" + setting.name + "' must be a normalized number from 0 to 1, got '" + value + "'";
        return std::nullopt;
    }
    return setting;
}

// Applies one option that takes a value; false with `error` set when the value is not acceptable.
bool applyValue(RenderOptions& options, const std::string& option, const std::string& value, std::string& error)
{
    if (option == "--in")
        options.input = value;
    else if (option == "--out")
        options.output = value;
    else if (option == "--plugin")
        options.plugin = value;
    else if (option == "--set")
    {
        auto setting = parseSetting(value, error);
        if (!setting)
            return false;
        options.settings.push_back(*setting);
    }
    else if (option == "--tempo")
    {
        if (!parseNumber(value, options.tempo) || options.tempo < kMinTempo || options.tempo > kMaxTempo)
        {
            error = "--tempo must be a number of beats per minute from 1 to 999, got '" + value + "'";
            return false;
        }
    }
    else if (option == "--rate")
    {
        int rate = 0;
        if (!parseInteger(value, rate) || rate < kMinRate || rate > kMaxRate)
        {
            error = "--rate must be a whole number of Hz from 8000 to 384000, got '" + value + "'";
            return false;
        }
        options.rate = rate;
    }
    else if (option == "--block")
    {
        if (!parseInteger(value, options.block) || options.block < 1 || options.block > kMaxBlock)
        {
            error = "--block must be a whole number of frames from 1 to 16384, got '" + value + "'";
            return false;
        }
    }
    return true;
}

bool takesValue(const std::string& option)
{
    for (const char* name : {"--in", "--out", "--set", "--tempo", "--rate", "--block", "--plugin"})
        if (option == name)
            return true;
    return false;
}

} // namespace

std::optional<RenderOptions> parseArguments(const std::vector<std::string>& arguments, std::string& error)
{
    RenderOptions options;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        std::string option = arguments[i];
        std::string value;
        bool inlineValue = false;
        if (auto equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos)
        {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            inlineValue = true;
        }
        if (option == "--help" || option == "-h")
            options.help = true;
        else if (option == "--demo" || option == "--stopped")
        {
            if (inlineValue)
            {
                error = option + " takes no value";
                return std::nullopt;
            }
            if (option == "--demo")
                options.demo = true;
            else
                options.playing = false;
        }
        else if (takesValue(option))
        {
            if (!inlineValue)
            {
                if (i + 1 >= arguments.size())
                {
                    error = option + " needs a value";
                    return std::nullopt;
                }
                value = arguments[++i];
            }
            if (!applyValue(options, option, value, error))
                return std::nullopt;
        }
        else
        {
            error = "unknown option '" + arguments[i] + "' (see --help)";
            return std::nullopt;
        }
    }
    if (options.help)
        return options;
    if (options.demo && !options.input.empty())
        error = "use either --in or --demo, not both";
    else if (!options.demo && options.input.empty())
        error = "no input: give --in FILE or --demo";
    else if (options.output.empty())
        error = "no output: give --out FILE";
    if (!error.empty())
        return std::nullopt;
    return options;
}

const char* usage()
{
    return "usage: ondrel3-render (--in IN | --demo) --out OUT [--set NAME=VALUE ...] [--tempo BPM] [--stopped]\n"
           "                      [--rate HZ] [--block N] [--plugin PATH]\n"
           "Renders IN (WAV, FLAC or AIFF; mono or stereo) through the Ondrel3 plug-in into OUT (.wav, .flac,\n"
           ".aif or .aiff, 24-bit), followed by the echoes' tail. --demo renders a generated rhythmic input.\n"
           "  --set NAME=VALUE  a parameter by title (any case) or id, as a normalized value 0..1; repeatable\n"
           "  --tempo BPM       host tempo (default 120)      --stopped  transport stopped (default playing)\n"
           "  --rate HZ         sample rate of the demo (default 44100); with --in it must match the file\n"
           "  --block N         frames per block (default 512)\n"
           "  --plugin PATH     the Ondrel3.vst3 bundle (default: the build's, else ~/.vst3/Ondrel3.vst3)\n";
}

} // namespace ondrel3::render
