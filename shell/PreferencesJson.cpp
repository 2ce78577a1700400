/*
 * Turns preferences text into Values and writes changed Values back into such text. Two key tables
 * drive both directions, so a row added to one is read and written without further code. Reading
 * drops unacceptable keys one at a time, whereas merging either yields the complete new text or
 * nothing.
 */
#include "shell/PreferencesJson.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Ondrel3Preferences {

namespace {

// ordered_json keeps the user's keys in the order they were written.
using Json = nlohmann::ordered_json;

// The pointer to member lets a row name a field without having an object; `values.*key.field` then
// picks that field in a given Values.
struct DoubleKey
{
    const char* name;
    std::optional<double> Values::*field;
};

// Both limits are inclusive and are applied on reading, so a size written outside them comes back
// as absent.
struct IntKey
{
    const char* name;
    std::optional<int32_t> Values::*field;
    int32_t min;
    int32_t max;
};

constexpr DoubleKey kDoubleKeys[] = {
    {"active", &Values::active},
    {"size", &Values::size},
    {"darkmode", &Values::darkmode},
    {"alwaysrunseq", &Values::alwaysRunSeq},
    {"delaypitchup", &Values::delayPitchUp},
    {"delaypitchdown", &Values::delayPitchDown},
    {"scopespeed", &Values::scopeSpeed},
    {"followseqpar", &Values::followSeqPar},
    {"knobspeed", &Values::knobSpeed},
    {"timefreeze", &Values::timeFreeze},
};

constexpr IntKey kIntKeys[] = {
    {"framewidth", &Values::frameWidth, kMinFrameWidth, kMaxFrameWidth},
    {"frameheight", &Values::frameHeight, kMinFrameHeight, kMaxFrameHeight},
};

// A finite number of the object's `key`; integers and floats alike.
std::optional<double> numberAt(const Json& object, const char* key)
{
    // The type check keeps out the string "0.5" and the literal true, and it must come before
    // get<double>(), which throws on a string.
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number())
        return std::nullopt;
    const double value = found->get<double>();
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// The result is an object whatever the text was, which the callers rely on: writing object[key]
// into a parsed array would throw.
Json objectFrom(std::string_view text)
{
    // The final false turns exceptions off, so malformed text comes back as a discarded value
    // instead.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return Json::object();
    return parsed;
}

} // namespace

Values parsePreferences(std::string_view text)
{
    const Json object = objectFrom(text);
    Values values;
    for (const DoubleKey& key : kDoubleKeys) {
        const std::optional<double> number = numberAt(object, key.name);
        // Out-of-range numbers are dropped, not clamped: 1.5 leaves the field absent instead of
        // setting 1.0.
        if (number && *number >= 0.0 && *number <= 1.0)
            values.*key.field = *number;
    }
    for (const IntKey& key : kIntKeys) {
        // A whole number written as 900.0 is still a frame size; 900.5 is not.
        const std::optional<double> number = numberAt(object, key.name);
        // The range is tested before the cast, since converting a double too large for int32_t is
        // undefined.
        if (number && *number >= key.min && *number <= key.max && std::trunc(*number) == *number)
            values.*key.field = static_cast<int32_t>(*number);
    }
    return values;
}

std::optional<std::string> mergePreferences(std::string_view oldText, const Values& changes, std::size_t maxBytes)
{
    Json object = objectFrom(oldText);
    for (const DoubleKey& key : kDoubleKeys) {
        // An absent field means "leave the file's key alone", so a merge cannot remove a key.
        const std::optional<double>& value = changes.*key.field;
        if (!value)
            continue;
        if (!std::isfinite(*value))
            return std::nullopt;
        // A key already in the file keeps its position; a new one goes to the end.
        object[key.name] = *value;
    }
    for (const IntKey& key : kIntKeys)
        if (const std::optional<int32_t>& value = changes.*key.field)
            object[key.name] = *value;
    // Parsed strings are valid UTF-8 already; replacing keeps dump from throwing should one not be.
    std::string text = object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    // The final newline counts too, and a text of exactly maxBytes still passes.
    if (text.size() > maxBytes)
        return std::nullopt;
    return text;
}

} // namespace Ondrel3Preferences
