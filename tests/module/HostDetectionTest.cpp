#include "shell/HostDetection.h"

#include <gtest/gtest.h>

using namespace Ondrel3Host;

TEST(HostDetection, PredicatesAreCaseInsensitiveSubstrings)
{
    struct Case
    {
        const char* name;
        bool presonus;
        bool renoise;
    };
    const Case cases[] = {
        {"PreSonus Studio One", true, false},
        {"presonus", true, false},
        {"Studio One by PRESONUS", true, false},
        {"Pre Sonus", false, false},
        {"Renoise", false, true},
        {"RENOISE 3.4", false, true},
        {"AudioPluginServer64", false, true},
        {"audiopluginserver64.exe", false, true},
        {"AudioPluginServer32", false, false},
        {"REAPER", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPresonus(c.name), c.presonus) << c.name;
        EXPECT_EQ(isRenoise(c.name), c.renoise) << c.name;
    }
}

TEST(HostDetection, Utf16NamesBecomeUtf8)
{
    const char16_t ascii[] = u"Bitwig Studio";
    EXPECT_EQ(utf16ToUtf8(ascii, 128), "Bitwig Studio");
    const char16_t accented[] = u"Mixb\u00fchne \u266a";
    EXPECT_EQ(utf16ToUtf8(accented, 128), "Mixb\xC3\xBChne \xE2\x99\xAA");
    const char16_t astral[] = u"\U0001F3B5x";
    EXPECT_EQ(utf16ToUtf8(astral, 128), "\xF0\x9F\x8E\xB5x");
    const char16_t loneSurrogate[] = {0xD800, u'a', 0};
    EXPECT_EQ(utf16ToUtf8(loneSurrogate, 128), "\xEF\xBF\xBD" "a");
    // A name filling the whole field without a terminator stops at the field's end.
    const char16_t unterminated[] = {u'a', u'b', u'c'};
    EXPECT_EQ(utf16ToUtf8(unterminated, 3), "abc");
    EXPECT_EQ(utf16ToUtf8(nullptr, 128), "");
}

TEST(HostDetection, NoContextMeansNoName)
{
    EXPECT_EQ(hostName(nullptr), "");
}
