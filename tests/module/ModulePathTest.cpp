#include "sdk/modulepath.h"

#include <gtest/gtest.h>

using Steinberg::ModulePath;

TEST(ModulePath, FindsTheBundleAroundTheSharedObject)
{
    struct Case
    {
        const char* sharedObject;
        const char* bundle;
    };
    const Case cases[] = {
        {"/home/u/.vst3/Ondrel3.vst3/Contents/x86_64-linux/Ondrel3.so", "/home/u/.vst3/Ondrel3.vst3"},
        {"/a/b/X.vst3/Contents/aarch64-linux/X.so", "/a/b/X.vst3"},
        {"/usr/lib/Ondrel3.so", ""},                            // not inside a bundle
        {"/a/NotABundle/Contents/x86_64-linux/Ondrel3.so", ""}, // folder lacks .vst3
        {"/a/Ondrel3.vst3/Other/x86_64-linux/Ondrel3.so", ""},  // no Contents level
        {"Ondrel3.so", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModulePath::bundleOf(c.sharedObject), c.bundle) << c.sharedObject;
}

TEST(ModulePath, KnowsWhereItsOwnCodeLives)
{
    // Linked into this test program, the module is the test executable itself.
    const std::string self = ModulePath::sharedObject();
    EXPECT_NE(self.find("module-tests"), std::string::npos) << self;
    EXPECT_EQ(ModulePath::resources(), "");
}
