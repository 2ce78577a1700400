/*
 * Builds the parameter table at compile time and hands it out read-only. Small constexpr helpers
 * fill in what rows of one kind have in common, the table puts the rows in registration order, and
 * a static_assert stops the build if a step row leaves its place. Callers then take the whole
 * array or look up one row by id. Index and id agree only up to 44; after that they drift apart,
 * so index 45 holds id 46.
 */
#include "shell/ParameterTable.h"

namespace Ondrel3Parameters {

namespace {

constexpr int32_t kHiddenList = kIsReadOnly | kIsList | kIsHidden;
constexpr int32_t kHiddenStep = kIsReadOnly | kIsHidden;
// Entries must fill the slots from the front, because entryCount() stops at the first nullptr.
// kOffOn therefore counts 2 entries and gives a step count of 1.
constexpr std::array<const char*, kMaxEntries> kNoEntries {};
constexpr std::array<const char*, kMaxEntries> kOffOn {"OFF", "ON"};

constexpr ParameterEntry plain(uint32_t id, const char* title, const char* units, int32_t flags, double value)
{
    return {id, title, units, Kind::Plain, kNoEntries, flags, value, value};
}

// The default stays 0.0, the first entry, whatever the start value is. "tab select" starts at 1.0,
// which is "OSC", while a host's reset takes it to "SEQ".
constexpr ParameterEntry list(uint32_t id, const char* title, std::array<const char*, kMaxEntries> entries,
                              int32_t flags, double startValue)
{
    return {id, title, "", Kind::List, entries, flags, 0.0, startValue};
}

// Steps count from 1: step 1 gets id 13 + 1 - 1 = 13 and step 32 gets id 44. A number of 0 would
// collide with id 12.
constexpr ParameterEntry step(uint32_t number, const char* title)
{
    return plain(kFirstStepId + number - 1, title, "", kHiddenStep, 0.5);
}

// The array size is fixed, so a surplus row fails to compile, but a missing one would quietly
// leave a zeroed last row with id 0 and a null title. Change kParameterCount together with the
// rows.
constexpr std::array<ParameterEntry, kParameterCount> kTable {{
    plain(0, "Dry/Wet", "%", kCanAutomate, 0.5),
    plain(1, "Volume", "dB", kCanAutomate, 0.75),
    plain(2, "Time", "", kCanAutomate, 0.5),
    plain(3, "Feedback", "%", kCanAutomate, 0.25),
    plain(4, "Filter", "%", kCanAutomate, 0.5),
    plain(5, "PingPong", "", kCanAutomate, 0.0),
    plain(6, "BPM Sync", "", kCanAutomate, 1.0),
    plain(7, "Pitch On/Off", "", kCanAutomate, 1.0),
    plain(8, "Inverse Polarity", "", kCanAutomate, 0.0),
    plain(9, "Freeze", "", kCanAutomate, 0.0),
    list(10, "tab select", {"SEQ", "OSC"}, kHiddenList, 1.0),
    list(11, "seqParamSelect", {"Dry/Wet", "Volume", "Time", "Feedback", "Filter"}, kHiddenList, 0.0),
    list(12, "seqSpeedSelect", {"/8", "/4", "/2", "x1"}, kHiddenList, 1.0),
    step(1, "step1"),
    step(2, "step2"),
    step(3, "step3"),
    step(4, "step4"),
    step(5, "step5"),
    step(6, "step6"),
    step(7, "step7"),
    step(8, "step8"),
    step(9, "step9"),
    step(10, "step10"),
    step(11, "step11"),
    step(12, "step12"),
    step(13, "step13"),
    step(14, "step14"),
    step(15, "step15"),
    step(16, "step16"),
    step(17, "step17"),
    step(18, "step18"),
    step(19, "step19"),
    step(20, "step20"),
    step(21, "step21"),
    step(22, "step22"),
    step(23, "step23"),
    step(24, "step24"),
    step(25, "step25"),
    step(26, "step26"),
    step(27, "step27"),
    step(28, "step28"),
    step(29, "step29"),
    step(30, "step30"),
    step(31, "step31"),
    step(32, "step32"),
    list(46, "recall", {"ON", "OFF"}, kIsList | kIsHidden, 0.0),
    // Automatable but deliberately not flagged as a list: hosts show it as continuous.
    list(47, "alwaysrunseq", kOffOn, kCanAutomate, 0.0),
    plain(48, "PitchUp", "%", kCanAutomate, 0.5),
    plain(49, "PitchDown", "%", kCanAutomate, 0.5),
    plain(50, "Scope Speed", "%", kCanAutomate, 0.0),
    // Registered before 51: hosts enumerate "Knob Speed" at index 50.
    plain(52, "Knob Speed", "%", kCanAutomate, 1.0),
    list(51, "autoprmseq", kOffOn, kIsList | kIsHidden, 0.0),
    list(53, "timefreeze", kOffOn, kCanAutomate | kIsList, 1.0),
}};

constexpr bool stepTitlesMatchIds()
{
    for (int i = 0; i < kStepParameterCount; ++i) {
        const ParameterEntry& entry = kTable[static_cast<size_t>(13 + i)];
        if (entry.id != kFirstStepId + static_cast<uint32_t>(i))
            return false;
    }
    return true;
}
static_assert(stepTitlesMatchIds(), "step parameters must sit at indices 13..44 with ids 13..44");

} // namespace

const std::array<ParameterEntry, kParameterCount>& table() { return kTable; }

// Searches by id because the index will not do: id 52 sits at index 50. The pointer refers to the
// static table, so the caller neither frees it nor needs to copy the row.
const ParameterEntry* find(uint32_t id)
{
    for (const ParameterEntry& entry : kTable)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// The list bit survives the rewrite: a hidden list goes from 2 + 8 + 16 = 26 to 8 + 1 = 9, and a
// hidden step from 18 to 1.
int32_t flagsVisibleAndAutomatable(int32_t flags) { return (flags & ~(kIsHidden | kIsReadOnly)) | kCanAutomate; }

} // namespace Ondrel3Parameters
