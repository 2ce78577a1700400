#pragma once
// The user's stored defaults as the rest of the plug-in sees them: each key either absent or a value that
// passed validation. The JSON key of each field is named beside it.
#include "shell/EditorSize.h"

#include <cstdint>
#include <optional>

namespace Ondrel3Preferences {

struct Values
{
    std::optional<double> active;         // "active": the gate; the others count only while it is non-zero
    std::optional<double> size;           // "size": hidden setting 0 (view size)
    std::optional<double> darkmode;       // "darkmode": hidden setting 1
    std::optional<double> alwaysRunSeq;   // "alwaysrunseq": parameter 47
    std::optional<double> delayPitchUp;   // "delaypitchup": parameter 48
    std::optional<double> delayPitchDown; // "delaypitchdown": parameter 49
    std::optional<double> scopeSpeed;     // "scopespeed": parameter 50
    std::optional<double> followSeqPar;   // "followseqpar": parameter 51
    std::optional<double> knobSpeed;      // "knobspeed": parameter 52
    std::optional<double> timeFreeze;     // "timefreeze": parameter 53
    std::optional<int32_t> frameWidth;    // "framewidth": remembered editor width
    std::optional<int32_t> frameHeight;   // "frameheight": remembered editor height
};

// Limits a stored frame must meet; anything outside is treated as absent.
constexpr int32_t kMinFrameWidth = Ondrel3EditorSize::kMinWidth;
constexpr int32_t kMaxFrameWidth = Ondrel3EditorSize::kMaxWidth;
constexpr int32_t kMinFrameHeight = Ondrel3EditorSize::kMinHeight;
constexpr int32_t kMaxFrameHeight = Ondrel3EditorSize::kMaxHeight;

} // namespace Ondrel3Preferences
