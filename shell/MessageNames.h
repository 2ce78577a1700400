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

} // namespace Ondrel3Messages
