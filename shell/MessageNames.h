#pragma once
// Message IDs and attribute names exchanged between processor and controller. A message's ID names the
// kind of its single attribute; the attribute is named after the message.

namespace Ondrel3Messages {

inline constexpr const char* kBinaryMessage = "BinaryMessage";
inline constexpr const char* kIntMessage = "IntMessage";

inline constexpr const char* kAudioData = "AudioData";
inline constexpr const char* kAudioData2 = "AudioData2";
inline constexpr const char* kUpdateSequencer = "UpdateSequencer";
inline constexpr const char* kSetStepValue = "SetStepValue";
inline constexpr const char* kClearAutomation = "clearautomation";
inline constexpr const char* kClearAllAutomation = "clearallautomation";
inline constexpr const char* kLoadPreset = "LoadPreset";
// Processor to controller ("IntMessage"): the echo tail changed; the value is the new tail in samples, -1 for
// an endless one. The controller asks the host to read the tail again.
inline constexpr const char* kTailChanged = "tailchanged";

// A component-state chunk carried by "LoadPreset" is refused above this size (a real one is 1816 bytes).
inline constexpr unsigned kMaxPresetBytes = 64 * 1024;

} // namespace Ondrel3Messages

// The "SetStepValue" payload: three reserved words, the step index and the value.
struct StepRecord
{
    int reserved[3] = {0, 0, 0};
    int stepIndex = 0;
    double stepValue = 0.5;
};
static_assert(sizeof(StepRecord) == 24, "the step record is a fixed 24-byte payload");
