/*
 * Turns a Values record into a map from JSON key to number, and builds a record with every field
 * set. An absent field has no map entry, so comparing two maps also compares which fields are
 * present.
 */
#pragma once
// Stored preference values in a form that prints and compares as a whole, and a full save.
#include "ScratchFiles.h"

#include "shell/PreferenceValues.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace PreferencesTest {

// The present keys by their JSON names.
inline std::map<std::string, double> present(const Ondrel3Preferences::Values& v)
{
    std::map<std::string, double> keys;
    // Pointers let one loop visit all ten optionals without copying them. A double field added to
    // Values has to be listed here and in everyKey, or comparisons pass over it.
    const std::pair<const char*, const std::optional<double>*> doubles[] = {{"active", &v.active},
                                                                            {"size", &v.size},
                                                                            {"darkmode", &v.darkmode},
                                                                            {"alwaysrunseq", &v.alwaysRunSeq},
                                                                            {"delaypitchup", &v.delayPitchUp},
                                                                            {"delaypitchdown", &v.delayPitchDown},
                                                                            {"scopespeed", &v.scopeSpeed},
                                                                            {"followseqpar", &v.followSeqPar},
                                                                            {"knobspeed", &v.knobSpeed},
                                                                            {"timefreeze", &v.timeFreeze}};
    // The test asks whether a value is present, not whether it is non-zero: an active of 0.0 still
    // gets its entry.
    for (const auto& [name, value] : doubles)
        if (*value)
            keys[name] = **value;
    // The sides become doubles to share the map, which is exact for any int32_t.
    if (v.frameWidth)
        keys["framewidth"] = *v.frameWidth;
    if (v.frameHeight)
        keys["frameheight"] = *v.frameHeight;
    return keys;
}

// Every key present, as a save from the settings page writes them.
inline Ondrel3Preferences::Values everyKey(double value, int32_t width, int32_t height)
{
    Ondrel3Preferences::Values v;
    // Fixed at 1.0 whatever `value` is, so the record counts as switched on. The other nine
    // doubles share `value`; a test that must tell two of them apart overwrites one afterwards.
    v.active = 1.0;
    for (std::optional<double>* field : {&v.size, &v.darkmode, &v.alwaysRunSeq, &v.delayPitchUp, &v.delayPitchDown,
                                         &v.scopeSpeed, &v.followSeqPar, &v.knobSpeed, &v.timeFreeze})
        *field = value;
    v.frameWidth = width;
    v.frameHeight = height;
    return v;
}

} // namespace PreferencesTest
