/*
 * Turns a parameter name typed by the user into its id, trying the titles first and the number
 * second.
 */
#include "ParameterLookup.h"

#include "host/TextConversion.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace ondrel3::render {

using Steinberg::Vst::ParameterInfo;
using Steinberg::Vst::ParamID;

namespace {
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

std::optional<ParamID> findParameter(const std::vector<ParameterInfo>& parameters, const std::string& name)
{
    const std::string wanted = lower(name);
    // Titles win over ids: a parameter titled "3" would be found before the one whose id is 3.
    for (const auto& info : parameters)
        if (lower(host::toUtf8(reinterpret_cast<const char16_t*>(info.title))) == wanted)
            return info.id;
    ParamID id = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, id);
    // The whole text must be a number, so "12x" is refused.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    // A number counts only if a listed parameter has it as its id.
    for (const auto& info : parameters)
        if (info.id == id)
            return id;
    return std::nullopt;
}

} // namespace ondrel3::render
