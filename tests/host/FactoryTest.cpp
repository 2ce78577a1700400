/*
 * Compares what a host reads from the plug-in's factory with fixed expectations: the vendor
 * record, the two registered classes, the exported entry points and the answer to an unknown class
 * ID. The class expectations sit in one table that is walked in step with the factory's own list,
 * so order counts as well as content. Two tests go on to create an instance and ask its processor
 * half which controller belongs to it and which parts of the process context it needs.
 */
#include "BundleFixture.h"

#include "host/ClassInfo.h"

#include <cstring>

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Fixed forever: hosts find stored projects by these IDs (four words, each most significant byte first).
constexpr std::array<uint8_t, 16> kProcessorId = {0x25, 0x75, 0x54, 0xB5, 0x2B, 0xE0, 0x4B, 0x37,
                                                  0x90, 0xD0, 0x9B, 0xCC, 0xBE, 0x0C, 0x0F, 0x38};
// Checked from two sides, as the second registered class and as the answer of the processor's
// component, because a host pairs the two halves by this ID.
constexpr std::array<uint8_t, 16> kControllerId = {0x84, 0xA8, 0xE1, 0x50, 0xCA, 0x7E, 0x41, 0xDD,
                                                   0xB7, 0x5C, 0x83, 0xCD, 0x03, 0xCC, 0x23, 0xC7};
constexpr int32_t kManyInstances = 0x7FFFFFFF;

struct ExpectedClass
{
    std::array<uint8_t, 16> id;
    const char* category;
    const char* name;
    uint32_t flags;
    const char* subCategories;
};

// Entry i is compared with the factory's class i, so the rows must stay in registration order.
const ExpectedClass kClasses[] = {
    {kProcessorId, "Audio Module Class", "Ondrel3", 1 /* kDistributable */, "Fx|Delay"},
    {kControllerId, "Component Controller Class", "Ondrel3Controller", 0, ""},
};

using FactoryTest = BundleTest;
} // namespace

TEST_F(FactoryTest, DescribesTheVendorWithUnicodeStrings)
{
    auto description = host::describeFactory(module->factory());
    ASSERT_TRUE(description);
    EXPECT_EQ(description->vendor, "Velmora");
    EXPECT_EQ(description->flags, PFactoryInfo::kUnicode);
    EXPECT_FALSE(description->url.empty());
    EXPECT_FALSE(description->email.empty());
}

TEST_F(FactoryTest, RegistersProcessorThenControllerAtEveryInfoLevel)
{
    for (auto level : {host::InfoLevel::Basic, host::InfoLevel::Ascii2, host::InfoLevel::Unicode3}) {
        SCOPED_TRACE(static_cast<int>(level));
        auto classes = host::describeClasses(module->factory(), level);
        ASSERT_EQ(classes.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const auto& actual = classes[i];
            const auto& expected = kClasses[i];
            EXPECT_EQ(actual.classId, expected.id);
            EXPECT_EQ(actual.cardinality, kManyInstances);
            EXPECT_EQ(actual.category, expected.category);
            EXPECT_EQ(actual.name, expected.name);
            // The basic record holds just the ID, cardinality, category and name; the fields below
            // exist from the second level on.
            if (level == host::InfoLevel::Basic)
                continue;
            EXPECT_EQ(actual.classFlags, expected.flags);
            EXPECT_EQ(actual.subCategories, expected.subCategories);
            // The class entries leave their vendor empty; the name comes from the factory record.
            EXPECT_EQ(actual.vendor, "");
            EXPECT_EQ(actual.version, "1.3.0.1");
            EXPECT_EQ(actual.sdkVersion, "VST 3.7.4");
        }
    }
}

TEST_F(FactoryTest, ProcessorNamesTheControllerClass)
{
    auto plugin = instantiate();
    ASSERT_TRUE(plugin);
    TUID controllerId {};
    ASSERT_EQ(plugin->component()->getControllerClassId(controllerId), kResultOk);
    // TUID is an array of plain char and the expected ID one of uint8_t, so the raw bytes are
    // compared.
    EXPECT_EQ(std::memcmp(controllerId, kControllerId.data(), 16), 0);
}

TEST_F(FactoryTest, ExportsTheLinuxEntryPointsAndOneFactory)
{
    EXPECT_TRUE(module->exportsSymbol("ModuleEntry"));
    EXPECT_TRUE(module->exportsSymbol("ModuleExit"));
    EXPECT_FALSE(module->exportsSymbol("VSTPluginMain")) << "no VST 2 entry";
    EXPECT_FALSE(module->exportsSymbol("bundleEntry"));
    auto getFactory = reinterpret_cast<IPluginFactory* (*)()>(module->symbol("GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
    // GetPluginFactory hands its caller a reference; owned() adopts it without adding another, and
    // releases it at the end of the test.
    IPtr<IPluginFactory> again = owned(getFactory());
    EXPECT_EQ(again.get(), module->factory());
}

TEST_F(FactoryTest, UnknownClassIdCreatesNothing)
{
    TUID unknown {};
    // Starts as a non-null value so that the last check proves createInstance itself wrote the
    // null.
    FUnknown* object = reinterpret_cast<FUnknown*>(0x1);
    TUID iid;
    std::memcpy(iid, IComponent::iid, sizeof(TUID));
    EXPECT_NE(module->factory()->createInstance(unknown, iid, reinterpret_cast<void**>(&object)), kResultOk);
    EXPECT_EQ(object, nullptr);
}

TEST_F(FactoryTest, ProcessorAsksForTheWholeProcessContext)
{
    auto plugin = instantiate();
    ASSERT_TRUE(plugin);
    FUnknownPtr<IProcessContextRequirements> requirements(plugin->processor());
    ASSERT_TRUE(requirements);
    // 0x7FF is 2047, the sum of those flags, so one flag more or fewer fails.
    EXPECT_EQ(requirements->getProcessContextRequirements(), 0x7FFu); // the eleven flags 1 .. 1024
}
