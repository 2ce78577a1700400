#include "ScratchFiles.h"

#include "shell/HostDetection.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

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
        {"Ardour", false, false},
        {"", false, false},
        // Letters outside ASCII never stand in for the ones searched for.
        {"PR\xC3\x89SONUS", false, false},     // É
        {"Reno\xC4\xB1se", false, false},      // dotless ı
        {"\xEF\xBC\xB0reSonus", false, false}, // fullwidth Ｐ
        {"Mixb\xC3\xBChne PreSonus", true, false},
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
    EXPECT_EQ(utf16ToUtf8(loneSurrogate, 128), "\xEF\xBF\xBD"
                                               "a");
    // A name filling the whole field without a terminator stops at the field's end.
    const char16_t unterminated[] = {u'a', u'b', u'c'};
    EXPECT_EQ(utf16ToUtf8(unterminated, 3), "abc");
    EXPECT_EQ(utf16ToUtf8(nullptr, 128), "");
}

TEST(HostDetection, NoContextMeansNoName) { EXPECT_EQ(hostName(nullptr), ""); }

// A host may run under a single-byte Turkish locale, where the C library lowers 'I' to a dotless i
// (0xFD) and 0xDD (İ) to 'i'. Names must be folded the same there.
TEST(HostDetection, FoldingIgnoresTheLocale)
{
    const TestFiles::TempFolder locales;
    const std::string command =
        "localedef -i tr_TR -f ISO-8859-9 '" + (locales.path() / "tr_TR.ISO-8859-9").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "localedef (Debian package locales) could not build tr_TR";
    const TestFiles::ScopedEnvironment localePath("LOCPATH", locales.path().string());
    ASSERT_NE(std::setlocale(LC_CTYPE, "tr_TR.ISO-8859-9"), nullptr);
    const bool renoise = isRenoise("RENOISE");
    const bool server = isRenoise("AUDIOPLUGINSERVER64");
    const bool presonus = isPresonus("STUDIO ONE (PRESONUS)");
    const bool dottedCapital = isRenoise("RENO\xDDSE");
    std::setlocale(LC_CTYPE, "C");
    EXPECT_TRUE(renoise);
    EXPECT_TRUE(server);
    EXPECT_TRUE(presonus);
    EXPECT_FALSE(dottedCapital);
}

namespace {
// A host whose name fills all 128 units of the field, with no terminator.
class FullNameHost : public Steinberg::Vst::HostApplication
{
public:
    explicit FullNameHost(std::u16string name) : name(std::move(name)) {}
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 out) override
    {
        for (size_t i = 0; i < 128; ++i)
            out[i] = static_cast<Steinberg::char16>(name[i]);
        return Steinberg::kResultOk;
    }

private:
    std::u16string name;
};
} // namespace

TEST(HostDetection, AnUnterminatedNameEndsAtTheFieldsEnd)
{
    // The host's name is read to the 128th unit and not one further.
    const std::u16string padding(120, u'x');
    FullNameHost whole(padding + u"PreSonus"); // the SDK's host application is not reference counted
    const std::string name = hostName(&whole);
    EXPECT_EQ(name.size(), 128u);
    EXPECT_TRUE(isPresonus(name));
    FullNameHost cut(padding + u"xxxxPreSonus");
    EXPECT_FALSE(isPresonus(hostName(&cut)));
}
