#pragma once
// Finds a parameter the way a user names it on the command line: by its title in any case, or by its id.

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <optional>
#include <string>
#include <vector>

namespace ondrel3::render {

std::optional<Steinberg::Vst::ParamID> findParameter(const std::vector<Steinberg::Vst::ParameterInfo>& parameters,
                                                     const std::string& name);

} // namespace ondrel3::render
