/*
 * Turns the command line into a RenderOptions value, or into one error line. parseArguments walks
 * the arguments, separates each option from its value and passes the pair to applyValue, which
 * converts and range-checks it with the parse helpers. The first bad value ends the parsing. Rules
 * that span several options, such as needing exactly one input, are checked after the walk,
 * because options may come in any order. No file is opened here and no parameter name is looked
 * up.
 */
#include "RenderOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ondrel3::render {

namespace {

// The error messages in applyValue spell these limits out as text, so a changed limit needs its
// message changed too.
constexpr double kMinTempo = 1.0;
constexpr double kMaxTempo = 999.0;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 384000;
constexpr int kMaxBlock = 16384;

// Accepts the text only if the number fills it completely, so "0.5x" and " 1" fail. from_chars
// ignores the locale, so the decimal sign is a point, but it does read "inf" and "nan", which
// isfinite then refuses.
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
    // Splits at the last '=', so a title may itself contain one: "A=B=0.5" sets "A=B" to 0.5. An
    // '=' in first place would leave no name and is refused.
    auto equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0) {
        error = "--set needs NAME=VALUE, got '" + text + "'";
        return std::nullopt;
    }
    ParameterSetting setting {text.substr(0, equals), 0.0};
    std::string value = text.substr(equals + 1);
    if (!parseNumber(value, setting.value) || setting.value < 0.0 || setting.value > 1.0) {
        error = "value of '" + setting.name + "' must be a normalized number from 0 to 1, got '" + value + "'";
        return std::nullopt;
    }
    return setting;
}

// Reads a track and its 32 steps from text such as "Time=0,0.5,...". The track may be given by
// name in any case or by number.
std::optional<SequencePattern> parsePattern(const std::string& text, std::string& error)
{
    auto equals = text.find('=');
    // Without an '=' the whole text stands in for the track here, and the check after the loop
    // refuses it.
    const std::string track = equals == std::string::npos ? text : text.substr(0, equals);
    SequencePattern pattern;
    const char* names[] = {"dry/wet", "volume", "time", "feedback", "filter"};
    std::string lower;
    // Lowers ASCII letters only, which is enough for the names above and does not depend on the
    // locale.
    for (char c : track)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    pattern.track = -1;
    // The position in `names` is the track number, so "Feedback" and "3" both give track 3.
    // Reordering the names would change which track is driven.
    for (int t = 0; t < 5; ++t)
        if (lower == names[t] || lower == std::to_string(t))
            pattern.track = t;
    if (equals == std::string::npos || pattern.track < 0) {
        error = "--seq needs TRACK=v1,...,v32 with TRACK 0-4 or Dry/Wet, Volume, Time, Feedback, Filter, got '" + text +
                "'";
        return std::nullopt;
    }
    std::string values = text.substr(equals + 1);
    size_t start = 0;
    // The `<=` lets an empty last piece through to the number check, so "0.5," and an empty list
    // are refused instead of passing silently.
    while (start <= values.size()) {
        const size_t comma = std::min(values.find(',', start), values.size());
        double value = 0;
        if (!parseNumber(values.substr(start, comma - start), value) || value < 0.0 || value > 1.0) {
            error = "--seq step values must be normalized numbers from 0 to 1, got '" +
                    values.substr(start, comma - start) + "'";
            return std::nullopt;
        }
        pattern.steps.push_back(value);
        start = comma + 1;
    }
    // Counted only after the list has been read, so the message can tell how many values were
    // given.
    if (pattern.steps.size() != 32) {
        error = "--seq needs exactly 32 step values, got " + std::to_string(pattern.steps.size());
        return std::nullopt;
    }
    return pattern;
}

// Applies one option that takes a value; false with `error` set when the value is not acceptable.
bool applyValue(RenderOptions& options, const std::string& option, const std::string& value, std::string& error)
{
    // Paths are taken as typed, and a repeated option replaces the earlier value. --seq and --set
    // add to their lists instead, in command-line order.
    if (option == "--in")
        options.input = value;
    else if (option == "--out")
        options.output = value;
    else if (option == "--plugin")
        options.plugin = value;
    else if (option == "--state")
        options.loadState = value;
    else if (option == "--save-state")
        options.saveState = value;
    else if (option == "--preset")
        options.loadPreset = value;
    else if (option == "--save-preset")
        options.savePreset = value;
    else if (option == "--seq") {
        auto pattern = parsePattern(value, error);
        if (!pattern)
            return false;
        options.patterns.push_back(*pattern);
    } else if (option == "--set") {
        auto setting = parseSetting(value, error);
        if (!setting)
            return false;
        options.settings.push_back(*setting);
    } else if (option == "--tempo") {
        // The tempo is written before its range is tested. That does no harm, as a false answer
        // makes parseArguments drop the whole options object.
        if (!parseNumber(value, options.tempo) || options.tempo < kMinTempo || options.tempo > kMaxTempo) {
            error = "--tempo must be a number of beats per minute from 1 to 999, got '" + value + "'";
            return false;
        }
    } else if (option == "--rate") {
        // Parsed into a local first, so options.rate is set only by a rate that has passed the
        // check.
        int rate = 0;
        if (!parseInteger(value, rate) || rate < kMinRate || rate > kMaxRate) {
            error = "--rate must be a whole number of Hz from 8000 to 384000, got '" + value + "'";
            return false;
        }
        options.rate = rate;
    } else if (option == "--block") {
        if (!parseInteger(value, options.block) || options.block < 1 || options.block > kMaxBlock) {
            error = "--block must be a whole number of frames from 1 to 16384, got '" + value + "'";
            return false;
        }
    }
    // An option that matches no branch also ends here as a success, so a new name in takesValue
    // needs its own branch above or its value is lost.
    return true;
}

bool takesValue(const std::string& option)
{
    for (const char* name : {"--in", "--out", "--set", "--tempo", "--rate", "--block", "--plugin", "--state",
                             "--save-state", "--preset", "--save-preset", "--seq"})
        if (option == name)
            return true;
    return false;
}

} // namespace

// `error` must be empty on entry: the last check takes any text in it as a failure.
std::optional<RenderOptions> parseArguments(const std::vector<std::string>& arguments, std::string& error)
{
    RenderOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        std::string value;
        bool inlineValue = false;
        // Splits only options that start with "--", and at the first '=': "--set=Time=0.5" becomes
        // "--set" with the value "Time=0.5", which parseSetting splits again.
        if (auto equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            inlineValue = true;
        }
        // Only sets a flag and reads on, so a bad option elsewhere on the line is still reported.
        if (option == "--help" || option == "-h")
            options.help = true;
        else if (option == "--demo" || option == "--stopped") {
            if (inlineValue) {
                error = option + " takes no value";
                return std::nullopt;
            }
            if (option == "--demo")
                options.demo = true;
            else
                options.playing = false;
        } else if (takesValue(option)) {
            if (!inlineValue) {
                if (i + 1 >= arguments.size()) {
                    error = option + " needs a value";
                    return std::nullopt;
                }
                // Takes the next argument whatever it looks like, even one starting with "--", and
                // moves the index past it.
                value = arguments[++i];
            }
            if (!applyValue(options, option, value, error))
                return std::nullopt;
        } else {
            // Quotes the argument as typed, including any "=value" cut off above.
            error = "unknown option '" + arguments[i] + "' (see --help)";
            return std::nullopt;
        }
    }
    // Leaves before the checks below, so --help works without an input or output.
    if (options.help)
        return options;
    // The chain reports only the first problem that applies. An empty value, as in "--out=",
    // counts as not given.
    if (options.demo && !options.input.empty())
        error = "use either --in or --demo, not both";
    else if (!options.demo && options.input.empty())
        error = "no input: give --in FILE or --demo";
    else if (options.output.empty())
        error = "no output: give --out FILE";
    else if (!options.loadState.empty() && !options.loadPreset.empty())
        error = "use either --state or --preset, not both";
    if (!error.empty())
        return std::nullopt;
    return options;
}

// Answers a string literal, so the caller must not free it. The defaults and choices in it are
// plain text and have to be kept in step with the options by hand.
const char* usage()
{
    return "usage: ondrel3-render (--in IN | --demo) --out OUT [--set NAME=VALUE ...] [--tempo BPM] [--stopped]\n"
           "                      [--rate HZ] [--block N] [--plugin PATH] [--state FILE | --preset FILE]\n"
           "                      [--save-state FILE] [--save-preset FILE] [--seq TRACK=v1,...,v32 ...]\n"
           "Renders IN (WAV, FLAC or AIFF; mono or stereo) through the Ondrel3 plug-in into OUT (.wav, .flac,\n"
           ".aif or .aiff, 24-bit), followed by the echoes' tail. --demo renders a generated rhythmic input.\n"
           "  --set NAME=VALUE  a parameter by title (any case) or id, as a normalized value 0..1; repeatable\n"
           "  --tempo BPM       host tempo (default 120)      --stopped  transport stopped (default playing)\n"
           "  --rate HZ         sample rate of the demo (default 44100); with --in it must match the file\n"
           "  --block N         frames per block (default 512)\n"
           "  --plugin PATH     the Ondrel3.vst3 bundle (default: the build's, else ~/.vst3/Ondrel3.vst3)\n"
           "  --state FILE      start from a saved component state   --save-state FILE  save it after the render\n"
           "  --preset FILE     start from a .vstpreset file          --save-preset FILE save one after the render\n"
           "  --seq TRACK=...   32 step values 0..1 for a sequencer track (0-4 or Dry/Wet, Volume, Time,\n"
           "                    Feedback, Filter), which then drives its control; repeatable\n";
}

} // namespace ondrel3::render
