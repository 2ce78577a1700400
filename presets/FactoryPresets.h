#pragma once
// The factory presets as a table of names and values. The build turns each entry into a .vstpreset
// file (ondrel3-presets); the tests load those files and compare them with this table.
#include <array>
#include <string>
#include <vector>

namespace Ondrel3Presets {

constexpr int kLaneSteps = 32;

// Sequencer lanes in the order of the engine's tracks.
enum class Lane
{
    DryWet = 0,
    Volume = 1,
    Time = 2,
    Feedback = 3,
    Filter = 4
};

// A lane speed: x1 plays a step every 1/32 bar, /2 every 1/16 bar, and so on.
constexpr double kX1 = 1.0;
constexpr double kHalf = 0.5;
constexpr double kQuarter = 0.25;
constexpr double kEighth = 0.125;

struct Setting
{
    const char* title; // the parameter's title as hosts see it
    double value;      // normalized 0..1
};

struct LanePattern
{
    Lane lane;
    double speed;
    std::array<double, kLaneSteps> steps;
};

struct FactoryPreset
{
    const char* name;               // also the file name, without ".vstpreset"
    const char* description;        // one line for the README
    std::vector<Setting> settings;  // parameters not named keep their start values
    std::vector<LanePattern> lanes; // lanes not named stay empty
};

const std::vector<FactoryPreset>& factoryPresets();

// The file name of a preset: its name and ".vstpreset".
std::string presetFileName(const FactoryPreset& preset);

} // namespace Ondrel3Presets
