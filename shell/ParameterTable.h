#pragma once
// Every parameter the plug-in shows to hosts, in registration order: the one place where ids, titles,
// units, kinds, list entries, flags, defaults and start values are written down. Registration, the
// engine's defaults and the tests read it from here. Ids are never renumbered or reused.
#include <array>
#include <cstdint>
#include <optional>

namespace Ondrel3Parameters {

// Flag bits as hosts see them (the values of the SDK's ParameterInfo flags).
enum Flags : int32_t
{
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
};

enum class Kind
{
    Plain,
    List
};

constexpr int kMaxEntries = 5;

struct ParameterEntry
{
    uint32_t id;
    const char* title;
    const char* units; // "" for none
    Kind kind;
    std::array<const char*, kMaxEntries> entries; // list entries in order, unused slots nullptr
    int32_t flags;
    double defaultValue; // the parameter info's default (what a host's reset uses)
    double startValue;   // the value right after registration

    int entryCount() const
    {
        int count = 0;
        while (count < kMaxEntries && entries[static_cast<size_t>(count)])
            ++count;
        return count;
    }
    // Plain parameters are continuous (0) even where they act as switches.
    int stepCount() const { return kind == Kind::List ? entryCount() - 1 : 0; }
};

constexpr int kParameterCount = 53;
// Highest id in use; the stored parameter block has one slot per id 0..kSlotCount-1.
constexpr uint32_t kLastId = 53;
constexpr int kSlotCount = 55;
constexpr uint32_t kFirstStepId = 13;
constexpr int kStepParameterCount = 32;

// The ids below this one keep their flags in every host; the host-specific rewrite touches the rest.
constexpr uint32_t kFirstRewrittenId = 10;

const std::array<ParameterEntry, kParameterCount>& table();

// The entry for an id, or none (45, 54 and anything beyond are not parameters).
const ParameterEntry* find(uint32_t id);

// Flags after the rewrite some hosts need so that every parameter is visible and automatable.
int32_t flagsVisibleAndAutomatable(int32_t flags);

} // namespace Ondrel3Parameters
