#pragma once
// The preferences file's text: one JSON object. Parsing never throws and trusts nothing in the text;
// merging keeps every key it does not know, so a newer version's keys survive an older one's save.
#include "shell/PreferenceValues.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Ondrel3Preferences {

// The keys that are present with a number of the accepted range; anything else in `text` is ignored,
// and text that is not a JSON object gives all keys absent.
Values parsePreferences(std::string_view text);

// `oldText` (its unknown keys kept; replaced when it is not a JSON object) with the present keys of
// `changes` written over it: doubles as JSON floating-point numbers, frame sizes as integers. Nothing
// when a double is not finite (JSON has no spelling for it) or the result would exceed `maxBytes`.
std::optional<std::string> mergePreferences(std::string_view oldText, const Values& changes, std::size_t maxBytes);

} // namespace Ondrel3Preferences
