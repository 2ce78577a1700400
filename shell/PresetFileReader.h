#pragma once
// Reads a dropped VST 3 preset file for this plug-in: only a regular file of at most 1 MiB is
// opened (without blocking, so a FIFO cannot hang the host), the preset must name our processor's
// class, and it must hold a component state. The chunks are returned as bytes; nothing is applied.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel3Presets {

constexpr size_t kMaxPresetFileBytes = 1 << 20;

struct PresetChunks
{
    std::vector<uint8_t> component;
    std::vector<uint8_t> controller; // empty when the preset has no controller state
};

enum class ReadResult
{
    Ok,
    NotARegularFile,
    TooLarge,
    Unreadable,
    NotAPreset,
    OtherPlugin,
    NoComponentState
};

// The chunks of a preset held in memory.
ReadResult parsePreset(const uint8_t* data, size_t size, PresetChunks& out);
// The chunks of the preset file at path (UTF-8).
ReadResult readPresetFile(const std::string& path, PresetChunks& out);

} // namespace Ondrel3Presets
