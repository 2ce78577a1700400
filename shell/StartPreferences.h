#pragma once
// What a new instance starts from: the stored defaults count only while "active" is present and non-zero.
#include "shell/PreferenceValues.h"

#include <cstdint>
#include <optional>
#include <utility>

struct EngineStartPreferences; // engine/Ondrel3FX.h

namespace Ondrel3Preferences {

// Whether the stored defaults are switched on.
bool isActive(const Values& values);

// The engine's start values of parameters 47 to 53; all absent while the defaults are off. Defined with
// the processor, as only it links the engine.
EngineStartPreferences engineStart(const Values& values);

// The remembered editor size (width, height), when the defaults are on and both are stored non-zero.
std::optional<std::pair<int32_t, int32_t>> frameSize(const Values& values);

} // namespace Ondrel3Preferences
