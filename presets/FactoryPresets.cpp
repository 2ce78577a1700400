/*
 * Holds the factory presets as one constant table, with small helpers that expand a short figure
 * or a range into the 32 steps of a lane. The preset writer looks settings up by title and applies
 * them in list order, then loads the lanes. It rejects an unknown title and a setting or step
 * outside 0..1, so a slip in this table shows up when the files are built, not when this code
 * compiles.
 */
#include "presets/FactoryPresets.h"

#include <cstddef>
#include <initializer_list>

namespace Ondrel3Presets {

namespace {

using Steps = std::array<double, kLaneSteps>;

// A short figure played over and over across the 32 steps.
Steps repeat(std::initializer_list<double> figure)
{
    // The figure needs at least one value, since an empty one would never move i on. A length that
    // does not divide 32 is cut in its last round: five values play six times in full, then the
    // first two again.
    Steps steps {};
    size_t i = 0;
    while (i < steps.size())
        for (double value : figure)
            if (i < steps.size())
                steps[i++] = value;
    return steps;
}

// From `first` on step 1 to `last` on step 32 in even steps.
Steps ramp(double first, double last)
{
    // Dividing by 31, the number of gaps between 32 steps, makes the last step land on `last`.
    // ramp(0.08, 0.9) rises by about 0.026 a step.
    Steps steps {};
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i] = first + (last - first) * static_cast<double>(i) / static_cast<double>(steps.size() - 1);
    return steps;
}

// The lane the sequencer page shows when the preset loads.
Setting showLane(Lane lane) { return {"seqParamSelect", static_cast<double>(lane) / 4.0}; }

// Synced Time values: the middle of each note value's tenth of the knob.
constexpr double kSixteenth = 0.35;
constexpr double kEighthTriplet = 0.45;
constexpr double kEighthNote = 0.55;
constexpr double kQuarterTriplet = 0.65;
constexpr double kQuarterNote = 0.75;
constexpr double kHalfNote = 0.95;
// Not the middle of a tenth like the others, but the very end of the knob.
constexpr double kBar = 1.0;

// Free Time values: the free law is a cubic share of one bar at the song tempo, so these are the
// note lengths at 120 BPM.
constexpr double kFreeHundredMs = 0.36;
// These free values need BPM Sync at 0, which each preset using them sets itself. Presets with
// synced values leave BPM Sync out and so rely on its start value.
constexpr double kFreeDottedEighth = 0.569;
constexpr double kFreeFortyMs = 0.25;

// The lane speed and the figure's length together set the rhythm. At kQuarter a step lasts 1/8
// bar, so the eight values of Tape Glides fill one bar and each equal pair lasts a quarter of it.
// At kHalf the 32 steps take two bars, which is the length of both ramps. In Two-Lane Groove the
// kX1 figure comes round four times a bar, the kQuarter one once. Each preset with a lane also
// selects one of its lanes with showLane, so the page opens on a lane that has steps.
const std::vector<FactoryPreset> kPresets {
    {"Slapback",
     "one short, bright repeat about 100 ms behind the dry signal, rockabilly style",
     {{"BPM Sync", 0.0},
      {"Time", kFreeHundredMs},
      {"Feedback", 0.08},
      {"Dry/Wet", 0.4},
      {"Filter", 0.52},
      {"Pitch On/Off", 0.0}},
     {}},
    {"Dotted Ping-Pong",
     "dotted-eighth echoes bouncing left and right, the classic rhythmic guitar delay",
     {{"BPM Sync", 0.0},
      {"Time", kFreeDottedEighth},
      {"PingPong", 1.0},
      {"Feedback", 0.45},
      {"Dry/Wet", 0.42},
      {"Filter", 0.47}},
     {}},
    {"Dark Dub",
     "quarter-note echoes through a closed low-pass that keep on going, for dub throws",
     {{"Time", kQuarterNote}, {"Feedback", 0.82}, {"Filter", 0.2}, {"Dry/Wet", 0.5}, {"Volume", 0.9}},
     {}},
    {"Tape Glides",
     "the Time lane nudges the delay on every beat; with Pitch on the repeats bend like a tape machine",
     {{"BPM Sync", 0.0},
      {"Time", 0.5},
      {"Feedback", 0.55},
      {"Filter", 0.4},
      {"Dry/Wet", 0.45},
      {"Pitch On/Off", 1.0},
      {"PitchUp", 0.7},
      {"PitchDown", 0.7},
      showLane(Lane::Time)},
     {{Lane::Time, kQuarter, repeat({0.5, 0.5, 0.56, 0.56, 0.47, 0.47, 0.53, 0.53})}}},
    {"Frozen Pad",
     "whole-bar repeats at the edge of self-oscillation, softened; press Freeze to hold the pad as a loop",
     {{"Time", kBar}, {"Feedback", 0.96}, {"Filter", 0.36}, {"Dry/Wet", 0.62}, {"Volume", 0.8}},
     {}},
    {"Gated Mix",
     "the Dry/Wet lane opens and shuts the echoes in a sixteenth-note rhythm",
     {{"Time", kEighthNote}, {"Feedback", 0.5}, {"Filter", 0.5}, showLane(Lane::DryWet)},
     {{Lane::DryWet, kHalf, repeat({1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 0.0})}}},
    {"Volume Stutter",
     "sixteenth echoes chopped by the Volume lane in 32nd notes, a glitchy stutter",
     {{"Time", kSixteenth}, {"Feedback", 0.6}, {"Dry/Wet", 0.55}, showLane(Lane::Volume)},
     {{Lane::Volume, kX1, repeat({1.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.6, 0.0, 1.0, 1.0, 1.0, 0.0})}}},
    {"Time Arpeggio",
     "the Time lane climbs and falls through five note values; Pitch turns each step into a leap",
     {{"Time", kEighthNote},
      {"Feedback", 0.5},
      {"Dry/Wet", 0.5},
      {"Filter", 0.45},
      {"Pitch On/Off", 1.0},
      showLane(Lane::Time)},
     {{Lane::Time, kHalf,
       repeat({kSixteenth, kEighthTriplet, kEighthNote, kQuarterTriplet, kQuarterNote, kQuarterTriplet, kEighthNote,
               kEighthTriplet})}}},
    {"Filter Sweep",
     "the Filter lane sweeps the repeats from dark to thin over two bars",
     {{"Time", kEighthTriplet}, {"Feedback", 0.65}, {"Dry/Wet", 0.5}, showLane(Lane::Filter)},
     {{Lane::Filter, kHalf, ramp(0.08, 0.9)}}},
    {"Feedback Swells",
     "the Feedback lane builds the echoes up over two bars and lets them fall away",
     {{"Time", kQuarterTriplet}, {"Filter", 0.42}, {"Dry/Wet", 0.5}, showLane(Lane::Feedback)},
     {{Lane::Feedback, kHalf, ramp(0.15, 0.92)}}},
    {"Inverted Ping-Pong",
     "eighth notes across the stereo field with inverted polarity, thin and wide",
     {{"Time", kEighthNote},
      {"PingPong", 1.0},
      {"Inverse Polarity", 1.0},
      {"Feedback", 0.5},
      {"Filter", 0.62},
      {"Dry/Wet", 0.45}},
     {}},
    {"Half-Bar Wash",
     "long, dark half-note echoes that melt into a wash behind the dry signal",
     {{"Time", kHalfNote}, {"Feedback", 0.75}, {"Filter", 0.3}, {"Dry/Wet", 0.6}, {"Volume", 0.85}},
     {}},
    {"Comb Radio",
     "a 40 ms comb with inverted feedback through the high-pass, like a small radio",
     {{"BPM Sync", 0.0},
      {"Time", kFreeFortyMs},
      {"Feedback", 0.55},
      {"Inverse Polarity", 1.0},
      {"Filter", 0.85},
      {"Dry/Wet", 0.5},
      {"Pitch On/Off", 0.0}},
     {}},
    {"Two-Lane Groove",
     "the Dry/Wet and Filter lanes run at different speeds, so the groove shifts from bar to bar",
     {{"Time", kEighthTriplet}, {"Feedback", 0.55}, {"PingPong", 1.0}, showLane(Lane::Filter)},
     {{Lane::DryWet, kX1, repeat({0.5, 0.5, 1.0, 1.0, 0.5, 1.0, 0.5, 1.0})},
      {Lane::Filter, kQuarter, repeat({0.15, 0.3, 0.5, 0.7, 0.85, 0.7, 0.5, 0.3})}}},
};

} // namespace

// The table is filled during static initialization, so don't call this from another file's static
// initializer, which may run earlier.
const std::vector<FactoryPreset>& factoryPresets() { return kPresets; }

// The name goes in unchanged, so it must be valid in a file name and unique in the table: a second
// preset of the same name would overwrite the first one's file.
std::string presetFileName(const FactoryPreset& preset) { return std::string(preset.name) + ".vstpreset"; }

} // namespace Ondrel3Presets
