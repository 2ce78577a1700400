/*
 * Asks the host for its name, converts the UTF-16 answer to UTF-8 and recognises certain hosts by
 * a substring of it, whatever the ASCII case. When the name cannot be obtained the result is
 * empty, and an empty name matches no host.
 */
#include "shell/HostDetection.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <algorithm>

namespace Ondrel3Host {

namespace {
// ASCII folding only: std::tolower follows the host's locale, and in a Turkish one 'I' lowers to a
// dotless i, so "RENOISE" would stop matching.
char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool containsIgnoringCase(const std::string& text, const std::string& part)
{
    const auto equalFolded = [](char a, char b) { return foldAscii(a) == foldAscii(b); };
    // std::search finds an empty part at the very beginning, so without the first test it would
    // match any non-empty text.
    return !part.empty() && std::search(text.begin(), text.end(), part.begin(), part.end(), equalFolded) != text.end();
}

void appendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC splits into 2, 0x02 and 0x2C, giving E2 82 AC.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}
} // namespace

bool isPresonus(const std::string& hostName) { return containsIgnoringCase(hostName, "PreSonus"); }

bool isRenoise(const std::string& hostName)
{
    return containsIgnoringCase(hostName, "renoise") || containsIgnoringCase(hostName, "AudioPluginServer64");
}

std::string utf16ToUtf8(const char16_t* text, int maxUnits)
{
    std::string out;
    if (!text)
        return out;
    // Stops at the terminator or at maxUnits, so a buffer filled to the end without a terminator
    // is not overrun.
    for (int i = 0; i < maxUnits && text[i] != 0; ++i) {
        uint32_t unit = text[i];
        const bool highSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
        // The bound on i + 1 keeps a high surrogate in the last unit from reading past the buffer;
        // it is then treated as a lone one.
        if (highSurrogate && i + 1 < maxUnits && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each surrogate carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra increment skips the low half.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = 0xFFFD; // a lone surrogate is not text
        }
        appendUtf8(out, unit);
    }
    return out;
}

std::string hostName(Steinberg::FUnknown* context)
{
    if (!context)
        return {};
    Steinberg::Vst::IHostApplication* host = nullptr;
    // A successful query adds a reference, which the release below gives back whether or not
    // getName succeeds.
    if (context->queryInterface(Steinberg::Vst::IHostApplication::iid, reinterpret_cast<void**>(&host)) !=
            Steinberg::kResultOk ||
        !host)
        return {};
    Steinberg::Vst::String128 name {};
    std::string result;
    if (host->getName(name) == Steinberg::kResultOk)
        result = utf16ToUtf8(reinterpret_cast<const char16_t*>(name), 128);
    host->release();
    return result;
}

} // namespace Ondrel3Host
