#pragma once
// Saved states, preset files and sequencer patterns for a render: what a user would otherwise set up in a host.

#include "RenderOptions.h"

#include "host/PluginInstance.h"

#include <string>

namespace ondrel3::render {

// Each answers false with a one-line reason in `error`.
bool loadStateFile(const std::string& path, host::PluginInstance& plugin, std::string& error);
bool loadPresetFile(const std::string& path, host::PluginInstance& plugin, std::string& error);
// Written beside the target under a hidden name first, so a failure leaves nothing under the target's name.
bool saveStateFile(const std::string& path, host::PluginInstance& plugin, std::string& error);
bool savePresetFile(const std::string& path, host::PluginInstance& plugin, const Steinberg::TUID classId,
                    std::string& error);
// Enters each pattern into its track as the editor does (select the track, one step message per step).
// The plug-in must be started.
bool enterPatterns(const std::vector<SequencePattern>& patterns, host::PluginInstance& plugin, std::string& error);

} // namespace ondrel3::render
