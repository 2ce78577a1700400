#pragma once
// Identity of the plug-in as hosts store it in projects: never change these values.
#include "pluginterfaces/base/funknown.h"

namespace Ondrel3Ids {

inline const Steinberg::FUID kProcessorUID(0x257554B5, 0x2BE04B37, 0x90D09BCC, 0xBE0C0F38);
inline const Steinberg::FUID kControllerUID(0x84A8E150, 0xCA7E41DD, 0xB75C83CD, 0x03CC23C7);

inline constexpr const char* kVendor = "Velmora";
inline constexpr const char* kVendorUrl = "https://velmora.audio";
inline constexpr const char* kVendorEmail = "support@velmora.audio";

inline constexpr const char* kProcessorName = "Ondrel3";
inline constexpr const char* kControllerName = "Ondrel3Controller";
inline constexpr const char* kSubCategories = "Fx|Delay";
inline constexpr const char* kVersion = "1.3.0.1";
inline constexpr const char* kSdkVersion = "VST 3.7.4";

} // namespace Ondrel3Ids
