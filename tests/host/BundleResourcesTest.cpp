// What hosts read from the bundle without loading the module: moduleinfo.json, which must say what the
// factory says, and the snapshot images of the editor that plug-in browsers show.
#include "BundleFixture.h"

#include "host/ClassInfo.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;

namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(ONDREL3_BUNDLE) / "Contents/Resources";

// The SDK's own spelling of a class ID (32 upper-case hex digits), as hosts match file names with it.
std::string sdkClassIdText(const std::array<uint8_t, 16>& classId)
{
    TUID tuid;
    std::memcpy(tuid, classId.data(), 16);
    // Room for the 32 digits and the terminating zero that toString writes.
    char8 text[33] {};
    FUID::fromTUID(tuid).toString(text);
    return text;
}

nlohmann::json moduleInfo()
{
    std::ifstream file(kResources / "moduleinfo.json");
    EXPECT_TRUE(file) << "no moduleinfo.json in the bundle";
    // With exceptions turned off, text that is not JSON comes back as a discarded value instead of
    // a throw, which the caller can test with is_discarded().
    return nlohmann::json::parse(file, nullptr, false);
}

// Width and height from a PNG file's header chunk.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // Just enough of the file to reach the size: the 8-byte signature, the first chunk's length
    // and type, then width at byte 16 and height at byte 20.
    unsigned char header[24] {};
    file.read(reinterpret_cast<char*>(header), sizeof(header));
    EXPECT_TRUE(file && std::memcmp(header + 1, "PNG", 3) == 0 && std::memcmp(header + 12, "IHDR", 4) == 0)
        << path << " is not a PNG file";
    // PNG stores numbers with the high byte first: 00 00 02 58 gives 2 * 256 + 88 = 600. Each byte
    // is widened to 32 unsigned bits before the shift, so a high top byte cannot run into a sign
    // bit.
    auto word = [&header](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    return {word(16), word(20)};
}

// Turns a JSON list into the single string the factory uses for sub-categories: ["A", "B"] becomes
// "A|B", and an empty list becomes an empty string.
std::string joined(const nlohmann::json& list)
{
    std::string text;
    for (const auto& item : list) {
        if (!text.empty())
            text += '|';
        text += item.get<std::string>();
    }
    return text;
}

using BundleResourcesTest = BundleTest;

} // namespace

TEST_F(BundleResourcesTest, ModuleInfoSaysWhatTheFactoryAnswers)
{
    const auto info = moduleInfo();
    // Has to stop the test here, since at() throws on a discarded value.
    ASSERT_FALSE(info.is_discarded()) << "moduleinfo.json is not JSON";
    const auto factory = host::describeFactory(module->factory());
    const auto classes = host::describeClasses(module->factory(), host::InfoLevel::Unicode3);
    ASSERT_TRUE(factory);
    ASSERT_FALSE(classes.empty());

    EXPECT_EQ(info.at("Name"), "Ondrel3");
    // The module has one version of its own in the JSON, which is held against that of the
    // factory's first class.
    EXPECT_EQ(info.at("Version"), classes.front().version);
    const auto& factoryInfo = info.at("Factory Info");
    EXPECT_EQ(factoryInfo.at("Vendor"), factory->vendor);
    EXPECT_EQ(factoryInfo.at("URL"), factory->url);
    EXPECT_EQ(factoryInfo.at("E-Mail"), factory->email);
    // The JSON holds true or false for each flag, so the masked bit is turned into a bool before
    // comparing.
    EXPECT_EQ(factoryInfo.at("Flags").at("Unicode"), (factory->flags & PFactoryInfo::kUnicode) != 0);
    EXPECT_EQ(factoryInfo.at("Flags").at("Classes Discardable"),
              (factory->flags & PFactoryInfo::kClassesDiscardable) != 0);
    EXPECT_EQ(factoryInfo.at("Flags").at("Component Non Discardable"),
              (factory->flags & PFactoryInfo::kComponentNonDiscardable) != 0);

    const auto& listed = info.at("Classes");
    ASSERT_EQ(listed.size(), classes.size());
    // Entries are paired by index, so moduleinfo.json must list the classes in the order in which
    // the factory reports them.
    for (size_t i = 0; i < classes.size(); ++i) {
        const auto& entry = listed[i];
        const auto& answer = classes[i];
        SCOPED_TRACE(answer.name);
        EXPECT_EQ(entry.at("CID"), sdkClassIdText(answer.classId));
        EXPECT_EQ(entry.at("Category"), answer.category);
        EXPECT_EQ(entry.at("Name"), answer.name);
        EXPECT_EQ(entry.at("Vendor"), answer.vendor);
        EXPECT_EQ(entry.at("Version"), answer.version);
        EXPECT_EQ(entry.at("SDKVersion"), answer.sdkVersion);
        // A missing "Sub Categories" key counts as an empty list and so matches a class that
        // reports no sub-categories.
        EXPECT_EQ(joined(entry.value("Sub Categories", nlohmann::json::array())), answer.subCategories);
        EXPECT_EQ(entry.at("Class Flags"), answer.classFlags);
        EXPECT_EQ(entry.at("Cardinality"), answer.cardinality);
        // Only the processor has snapshot images; each listed one is in the bundle.
        const auto& snapshots = entry.at("Snapshots");
        EXPECT_EQ(snapshots.size(), answer.category == kVstAudioEffectClass ? 2u : 0u);
        for (const auto& snapshot : snapshots)
            EXPECT_TRUE(fs::is_regular_file(fs::path(ONDREL3_BUNDLE) / snapshot.at("Path").get<std::string>()))
                << snapshot.at("Path");
    }
}

TEST_F(BundleResourcesTest, SnapshotsShowTheEditorAtOneAndTwoTimesItsSize)
{
    const auto classes = host::describeClasses(module->factory(), host::InfoLevel::Unicode3);
    ASSERT_FALSE(classes.empty());
    // The file names are built from the first class's ID and the list is read from the first JSON
    // entry, so both rely on the audio effect coming first.
    ASSERT_EQ(classes.front().category, kVstAudioEffectClass);
    const std::string stem = sdkClassIdText(classes.front().classId) + "_snapshot";
    // Sizes are 600 x 430 times the scale, so 2.0 gives 1200 x 860. The order matters too, because
    // each row is compared with the snapshot at the same index in the JSON.
    const struct
    {
        const char* suffix;
        double scale;
        uint32_t width, height;
    } kImages[] = {{".png", 1.0, 600, 430}, {"_2.0x.png", 2.0, 1200, 860}};

    // Taken by value on purpose: at() returns a reference into the temporary that moduleInfo()
    // returned, which is gone after this statement.
    const auto listed = moduleInfo().at("Classes").at(0).at("Snapshots");
    ASSERT_EQ(listed.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& image = kImages[i];
        const std::string path = "Contents/Resources/Snapshots/" + stem + image.suffix;
        // The same relative path serves twice: joined to the bundle's root to open the image, and
        // as the exact text expected in the JSON.
        EXPECT_EQ(pngSize(fs::path(ONDREL3_BUNDLE) / path), std::make_pair(image.width, image.height)) << path;
        EXPECT_EQ(listed[i].at("Path"), path);
        EXPECT_EQ(listed[i].at("Scale Factor"), image.scale);
    }
}
