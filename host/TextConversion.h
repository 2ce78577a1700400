#pragma once
// UTF-8 <-> UTF-16 for the VST 3 string types (String128, TChar). Invalid sequences become U+FFFD.

#include <string>

namespace ondrel3::host {

std::string toUtf8(const char16_t* text);
std::string toUtf8(const std::u16string& text);
std::u16string toUtf16(const std::string& text);

// Copies into a fixed, zero-terminated UTF-16 field of `capacity` code units (String128 has 128).
void copyToFixed(const std::u16string& text, char16_t* field, size_t capacity);

} // namespace ondrel3::host
