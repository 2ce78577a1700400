#pragma once
// Turns a factory preset of the table into what a host stores: the processor's component state,
// written by the processor's own state writer from an engine set up as the table says, inside the
// SDK's preset file with our processor's class ID.
#include "presets/FactoryPresets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel3Presets {

// False, with a one-line reason, for a setting the parameter table does not know or a value outside 0..1.
bool componentState(const FactoryPreset& preset, std::vector<uint8_t>& chunk, std::string& error);
bool presetFile(const FactoryPreset& preset, std::vector<uint8_t>& bytes, std::string& error);

} // namespace Ondrel3Presets
