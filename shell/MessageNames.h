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
// Beside "clearautomation": the lane to clear (0..4); without it, the lane parameter 11 selects.
inline constexpr const char* kClearLane = "lane";
inline constexpr const char* kLoadPreset = "LoadPreset";
// Processor to controller ("IntMessage"): the echo tail changed; the value is the new tail in samples, -1 for
// an endless one. The controller asks the host to read the tail again.
inline constexpr const char* kTailChanged = "tailchanged";
// The host's sample rate and tempo (TimeBaseRecord), sent by the processor when either changes, so the
// editor's read-outs show the delay the engine makes.
inline constexpr const char* kTimeBase = "TimeBase";

// A component-state chunk carried by "LoadPreset" is refused above this size (a real one is 1816 bytes).
inline constexpr unsigned kMaxPresetBytes = 64 * 1024;

} // namespace Ondrel3Messages

// The "SetStepValue" payload: the lane, two reserved words, the step index and the value. The lane
// word holds lane + 1 (1..5) for the lane the editor showed; 0, as older senders wrote, means the
// lane parameter 11 selects when the edit arrives.
struct StepRecord
{
    int lanePlusOne = 0;
    int reserved[2] = {0, 0};
    int stepIndex = 0;
    double stepValue = 0.5;
};
static_assert(sizeof(StepRecord) == 24, "the step record is a fixed 24-byte payload");

// The "TimeBase" payload.
struct TimeBaseRecord
{
    double sampleRate = 0.0;
    double tempo = 0.0;
};
static_assert(sizeof(TimeBaseRecord) == 16, "the time base record is a fixed 16-byte payload");
