/*
 * Converts between UTF-8 and UTF-16 one code point at a time: each direction decodes a code point
 * and passes it to the append helper of the other encoding. Where decoding fails it yields U+FFFD
 * and the conversion goes on, so callers get no error. The fixed-field copy works on UTF-16 units
 * alone and cuts text that is too long.
 */
#include "host/TextConversion.h"

#include <algorithm>

namespace ondrel3::host {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out.push_back(static_cast<char>(c));
    else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000)
        out.push_back(static_cast<char16_t>(c));
    else {
        // Example: U+1F600 becomes 0xF600, whose upper ten bits (0x3D) give 0xD83D and lower ten
        // (0x200) give 0xDE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
    }
}

// Decodes one code point starting at text[i]; advances i past it.
char32_t decodeUtf8(const std::string& text, size_t& i)
{
    auto lead = static_cast<unsigned char>(text[i++]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0)
        return kReplacement;
    // The shift leaves just the lead byte's payload bits: two extra bytes give the mask 0x0F for
    // 1110xxxx.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so it is decoded next as a lead: E2 41
        // gives U+FFFD, then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c > 0x10FFFF ? kReplacement : c;
}
} // namespace

std::string toUtf8(const char16_t* text)
{
    std::string out;
    for (size_t i = 0; text && text[i] != 0; ++i) {
        char32_t c = text[i];
        // text[i] is not zero here, so text[i + 1] is at worst the terminator.
        if (c >= 0xD800 && c < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = kReplacement;
        appendUtf8(out, c);
    }
    return out;
}

std::string toUtf8(const std::u16string& text) { return toUtf8(text.c_str()); }

std::u16string toUtf16(const std::string& text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size())
        appendUtf16(out, decodeUtf8(text, i));
    return out;
}

void copyToFixed(const std::u16string& text, char16_t* field, size_t capacity)
{
    if (capacity == 0)
        return;
    // One unit is kept for the terminator: a capacity of 128 holds at most 127 units of text.
    size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), n, field);
    field[n] = 0;
}

} // namespace ondrel3::host
