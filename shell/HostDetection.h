#pragma once
// A few hosts need different treatment; they are recognised by the name they report.
#include <string>

namespace Steinberg {
class FUnknown;
}

namespace Ondrel3Host {

// Case-insensitive substring tests on the host name; an empty name matches nothing.
bool isPresonus(const std::string& hostName);
bool isRenoise(const std::string& hostName);

// The name the host context reports through IHostApplication, as UTF-8; empty without one.
std::string hostName(Steinberg::FUnknown* context);

// UTF-16 (with surrogate pairs) to UTF-8; stops at the first 0 or after maxUnits units.
std::string utf16ToUtf8(const char16_t* text, int maxUnits);

} // namespace Ondrel3Host
