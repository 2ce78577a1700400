/*
 * Tests the class factory through which a host lists and creates a plug-in's classes. The fixture
 * registers two classes under different ids, both backed by createMessage, so a created object can
 * be used through IMessage and the calls can be counted. The tests then read the descriptions,
 * create objects by class id and interface id, and try bad arguments. Much of this rests on
 * reference counts: a factory starts with one reference and is destroyed when the last is
 * released.
 */
#include "sdk/pluginfactory.h"

#include "TestHost.h"
#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;

namespace {

const FUID kFirstId(0x11111111, 0x22222222, 0x33333333, 0x44444444);
const FUID kSecondId(0x55555555, 0x66666666, 0x77777777, 0x88888888);

// Counts the calls of createMessage. It is shared by the whole program, so a test that reads it
// must reset it first.
int created = 0;
// Creation function for both classes. The new message starts with one reference, which passes to
// the factory.
FUnknown* createMessage(void*)
{
    ++created;
    return new Vst::HostMessage();
}

using TestHost::ascii;

class PluginFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        factory =
            new CPluginFactory(PFactoryInfo("Vendor", "https://example.org", "a@example.org", PFactoryInfo::kUnicode));
        // Registration order sets the class index: this class gets 0 and the next one 1.
        ASSERT_TRUE(factory->registerClass(PClassInfo2(kFirstId, PClassInfo::kManyInstances, "Audio Module Class",
                                                       "First", 1, "Fx|Delay", nullptr, "1.3.0.1", "VST 3.7.4"),
                                           &createMessage));
        ASSERT_TRUE(
            factory->registerClass(PClassInfo2(kSecondId, PClassInfo::kManyInstances, "Component Controller Class",
                                               "Second", 0, "", nullptr, "1.3.0.1", "VST 3.7.4"),
                                   &createMessage));
    }
    // Drops the reference from new. A test that obtains another has to release it itself, or the
    // factory outlives the test.
    void TearDown() override { factory->release(); }

    CPluginFactory* factory = nullptr;
};

TEST_F(PluginFactoryTest, DescribesVendorAndClassesInRegistrationOrder)
{
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Vendor");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    ASSERT_EQ(factory->countClasses(), 2);

    PClassInfo first;
    ASSERT_EQ(factory->getClassInfo(0, &first), kResultOk);
    EXPECT_STREQ(first.name, "First");
    EXPECT_EQ(FUID::fromTUID(first.cid), kFirstId);

    PClassInfo2 second;
    ASSERT_EQ(factory->getClassInfo2(1, &second), kResultOk);
    EXPECT_STREQ(second.category, "Component Controller Class");
    EXPECT_EQ(second.classFlags, 0u);

    // The classes were registered with 8-bit strings. The factory widens name and versions for
    // this query, while the subcategories stay 8-bit in the wide structure too.
    PClassInfoW wide;
    ASSERT_EQ(factory->getClassInfoUnicode(0, &wide), kResultOk);
    EXPECT_EQ(ascii(wide.name), "First");
    EXPECT_EQ(ascii(wide.version), "1.3.0.1");
    EXPECT_EQ(ascii(wide.sdkVersion), "VST 3.7.4");
    EXPECT_STREQ(wide.subCategories, "Fx|Delay");
    EXPECT_EQ(wide.classFlags, 1u);
}

TEST_F(PluginFactoryTest, RefusesBadIndicesAndMissingArguments)
{
    PClassInfo info;
    PClassInfo2 info2;
    PClassInfoW infoW;
    // With two classes, -1 and 2 are the nearest indices outside the range.
    for (int32 index : {-1, 2}) {
        EXPECT_EQ(factory->getClassInfo(index, &info), kInvalidArgument);
        EXPECT_EQ(factory->getClassInfo2(index, &info2), kInvalidArgument);
        EXPECT_EQ(factory->getClassInfoUnicode(index, &infoW), kInvalidArgument);
    }
    EXPECT_EQ(factory->getFactoryInfo(nullptr), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo(0, nullptr), kInvalidArgument);
    EXPECT_EQ(factory->createInstance(kFirstId, Vst::IMessage::iid, nullptr), kInvalidArgument);
}

TEST_F(PluginFactoryTest, CreatesByClassIdAndInterface)
{
    created = 0;
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(kFirstId, Vst::IMessage::iid, &object), kResultOk);
    ASSERT_NE(object, nullptr);
    auto* message = static_cast<Vst::IMessage*>(object);
    message->setMessageID("x");
    EXPECT_STREQ(message->getMessageID(), "x");
    // The factory must give up its own reference after the interface query, otherwise the count
    // here would be 1 and the object would leak.
    EXPECT_EQ(message->release(), 0u); // the caller holds the only reference

    // A non-null start value makes it visible that a failed call clears the pointer.
    object = reinterpret_cast<void*>(1);
    // The class is known but its object has no such interface, so the object is created and then
    // discarded.
    EXPECT_EQ(factory->createInstance(kSecondId, IPluginFactory::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);

    const FUID unknown(1, 2, 3, 4);
    EXPECT_EQ(factory->createInstance(unknown, Vst::IMessage::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    // Two calls reached createMessage: the successful one and the one that lacked the interface.
    // The unknown id was refused before anything was created.
    EXPECT_EQ(created, 2);
}

TEST_F(PluginFactoryTest, RefusesASecondClassWithTheSameId)
{
    // Name, flags and versions all differ from the first class; the id alone decides, and the list
    // stays at two.
    EXPECT_FALSE(factory->registerClass(
        PClassInfo2(kFirstId, 1, "Audio Module Class", "Again", 0, "", nullptr, "1", "VST"), &createMessage));
    EXPECT_EQ(factory->countClasses(), 2);
}

TEST_F(PluginFactoryTest, AnswersAllThreeFactoryInterfaces)
{
    for (const FUID* iid : {&IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid}) {
        void* object = nullptr;
        ASSERT_EQ(factory->queryInterface(*iid, &object), kResultOk);
        // The three interfaces inherit from each other in a single line, so one pointer serves
        // them all.
        EXPECT_EQ(object, static_cast<IPluginFactory3*>(factory));
        // Gives back the reference that queryInterface added.
        factory->release();
    }
}

TEST(PluginFactorySharedInstance, IsForgottenWhenDestroyed)
{
    auto* factory = new CPluginFactory(PFactoryInfo("V", "", "", PFactoryInfo::kUnicode));
    CPluginFactory::setSharedInstance(factory);
    EXPECT_EQ(CPluginFactory::sharedInstance(), factory);
    // This destroys the factory, which shows that setSharedInstance keeps no reference of its own.
    // The destructor has to clear the shared pointer, or sharedInstance would return a dangling
    // one.
    factory->release();
    EXPECT_EQ(CPluginFactory::sharedInstance(), nullptr);
}

} // namespace
