/*
 * Tests the pieces of the test host on their own, without the plug-in: messages and the host
 * context, the connection proxy, the byte stream, the plug frame, module loading and text
 * conversion. Two small classes play the plug-in's side, one collecting forwarded messages and one
 * answering each resize with another request. Both live on the stack and ignore reference
 * counting, so they must outlive whatever holds a pointer to them.
 */
#include "host/BundleModule.h"
#include "host/ByteStream.h"
#include "host/ConnectionProxy.h"
#include "host/HostContext.h"
#include "host/PlugFrame.h"
#include "host/TextConversion.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ondrel3::host;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Asks the host for a message the way a plug-in does, with the interface ID serving as class ID
// too. The new object arrives with one reference, which owned() adopts; a refusal gives null, so
// callers check before use.
IPtr<IMessage> newMessage(IHostApplication& host)
{
    IMessage* message = nullptr;
    // The SDK declares both parameters as non-const arrays, so the constant IDs are copied first.
    TUID cid, iid;
    std::memcpy(cid, IMessage::iid, sizeof(TUID));
    std::memcpy(iid, IMessage::iid, sizeof(TUID));
    if (host.createInstance(cid, iid, reinterpret_cast<void**>(&message)) != kResultTrue)
        return nullptr;
    return owned(message);
}

// Receives what a proxy forwards.
class Receiver : public IConnectionPoint
{
public:
    std::vector<std::string> received;
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* message) override
    {
        // The ID is copied into a string, so the record does not depend on the message's lifetime.
        // The message and its ID must not be null here.
        received.emplace_back(message->getMessageID());
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    // The count is constant and release() deletes nothing, because the object belongs to the
    // test's stack.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// A view that asks for another size from inside onSize, as views that loop do.
class EagerView : public IPlugView
{
public:
    // Not owned, and used unchecked in onSize, so setFrame has to come before the first resize.
    IPlugFrame* frame = nullptr;
    int sizes = 0;
    tresult PLUGIN_API onSize(ViewRect* rect) override
    {
        ++sizes;
        // One pixel wider than the size just given, so the request never matches the current size;
        // a frame that answered each one with onSize would recurse without end.
        ViewRect again {0, 0, rect->getWidth() + 1, rect->getHeight()};
        return frame->resizeView(this, &again);
    }
    tresult PLUGIN_API isPlatformTypeSupported(FIDString) override { return kResultFalse; }
    tresult PLUGIN_API attached(void*, FIDString) override { return kResultFalse; }
    tresult PLUGIN_API removed() override { return kResultOk; }
    tresult PLUGIN_API onWheel(float) override { return kResultFalse; }
    tresult PLUGIN_API onKeyDown(char16, int16, int16) override { return kResultFalse; }
    tresult PLUGIN_API onKeyUp(char16, int16, int16) override { return kResultFalse; }
    tresult PLUGIN_API getSize(ViewRect*) override { return kResultFalse; }
    tresult PLUGIN_API onFocus(TBool) override { return kResultOk; }
    tresult PLUGIN_API setFrame(IPlugFrame* f) override
    {
        frame = f;
        return kResultOk;
    }
    tresult PLUGIN_API canResize() override { return kResultTrue; }
    tresult PLUGIN_API checkSizeConstraint(ViewRect*) override { return kResultOk; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

} // namespace

TEST(HostContextTest, ReportsItsNameAndOffersTheRunLoopOnlyWhenGivenOne)
{
    IPtr<RunLoop> loop = owned(new RunLoop);
    IPtr<HostContext> host = owned(new HostContext(u"Studio One \u00e9 PreSonus", loop));
    String128 name {};
    ASSERT_EQ(host->getName(name), kResultOk);
    EXPECT_EQ(toUtf8(reinterpret_cast<const char16_t*>(name)), "Studio One \xc3\xa9 PreSonus");
    // Compares addresses: the host must hand out the very loop it was given, not another object.
    EXPECT_EQ(FUnknownPtr<Linux::IRunLoop>(host).getInterface(), static_cast<Linux::IRunLoop*>(loop.get()));

    IPtr<HostContext> bare = owned(new HostContext(u"Bare", nullptr));
    EXPECT_FALSE(FUnknownPtr<Linux::IRunLoop>(bare));
}

TEST(HostContextTest, LongNamesAreCutToTheFixedField)
{
    IPtr<HostContext> host = owned(new HostContext(std::u16string(300, u'a'), nullptr));
    // Left uninitialised on purpose, so the terminator that toUtf8 relies on has to come from
    // getName. The field holds 128 units, which leaves 127 for the 300 letters.
    String128 name;
    host->getName(name);
    EXPECT_EQ(toUtf8(reinterpret_cast<const char16_t*>(name)).size(), 127u);
}

TEST(HostContextTest, MessagesKeepEveryAttributeKind)
{
    IPtr<HostContext> host = owned(new HostContext(u"h", nullptr));
    auto message = newMessage(*host);
    ASSERT_TRUE(message);
    message->setMessageID("BinaryMessage");
    auto* attributes = message->getAttributes();
    const uint8_t payload[3] = {1, 2, 3};
    attributes->setBinary("AudioData", payload, 3);
    attributes->setInt("count", -5);
    attributes->setString("text", u"h\u00e9");
    const void* data = nullptr;
    uint32 size = 0;
    ASSERT_EQ(attributes->getBinary("AudioData", data, size), kResultOk);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(static_cast<const uint8_t*>(data)[2], 3);
    int64 count = 0;
    EXPECT_EQ(attributes->getInt("count", count), kResultOk);
    EXPECT_EQ(count, -5);
    // Attributes keep their kind: an integer read as a float is refused, not converted.
    double wrongKind = 0;
    EXPECT_EQ(attributes->getFloat("count", wrongKind), kResultFalse);
    // The size is passed in bytes: four bytes hold two UTF-16 units, so "h" and the terminator fit
    // and the accented letter is dropped.
    TChar text[2];
    ASSERT_EQ(attributes->getString("text", text, sizeof(text)), kResultOk);
    EXPECT_EQ(text[0], u'h');
    EXPECT_EQ(text[1], 0) << "cut to the caller's buffer";

    TUID unknown {};
    void* object = nullptr;
    EXPECT_EQ(host->createInstance(unknown, unknown, &object), kResultFalse);
    EXPECT_EQ(object, nullptr);
}

TEST(ConnectionProxyTest, ForwardsAndRecordsUntilCut)
{
    IPtr<HostContext> host = owned(new HostContext(u"h", nullptr));
    Receiver receiver;
    MessageLog log;
    // The proxy gets plain pointers to the receiver and the log. Both are declared before it, so
    // they are destroyed after it.
    IPtr<ConnectionProxy> proxy = owned(new ConnectionProxy(&receiver, &log));
    auto message = newMessage(*host);
    message->setMessageID("BinaryMessage");
    const uint8_t payload[2] = {7, 8};
    message->getAttributes()->setBinary("AudioData2", payload, 2);
    EXPECT_EQ(proxy->notify(message), kResultOk);
    ASSERT_EQ(receiver.received.size(), 1u);
    // The log is searched by attribute name, not by message ID, since the ID "BinaryMessage" says
    // nothing about which data it carries.
    ASSERT_EQ(log.count("AudioData2"), 1u);
    EXPECT_EQ(log.all()[0].id, "BinaryMessage");
    EXPECT_EQ(*log.all()[0].binary("AudioData2"), (std::vector<uint8_t> {7, 8}));
    // Null has to be turned away by the proxy itself, as the receiver would dereference it.
    EXPECT_EQ(proxy->notify(nullptr), kInvalidArgument);
    // After the cut the same message is declined and the receiver's count stays at one, so a peer
    // that is gone is no longer called.
    proxy->cut();
    EXPECT_EQ(proxy->notify(message), kResultFalse);
    EXPECT_EQ(receiver.received.size(), 1u);
}

TEST(ByteStreamTest, ReadsBackWhatWasWrittenAndStopsAtTheEnd)
{
    IPtr<ByteStream> stream = owned(new ByteStream);
    char text[] = "state";
    int32 written = 0;
    stream->write(text, 5, &written);
    EXPECT_EQ(written, 5);
    // Starts at -1 so that the 1 checked below must have been written by seek.
    int64 position = -1;
    stream->seek(1, IBStream::kIBSeekSet, &position);
    EXPECT_EQ(position, 1);
    // Zero-filled, because read adds no terminator and the text comparison needs one. From
    // position 1 only four of the eight bytes asked for are left, "tate".
    char back[8] = {};
    int32 read = 0;
    stream->read(back, 8, &read);
    EXPECT_EQ(read, 4);
    EXPECT_STREQ(back, "tate");
    // A position before the start is refused, and the result pointer may be null.
    EXPECT_EQ(stream->seek(-1, IBStream::kIBSeekSet, nullptr), kInvalidArgument);
}

TEST(PlugFrameTest, RecordsResizeRequestsAnswersWithOnSizeAndOffersTheRunLoop)
{
    IPtr<RunLoop> loop = owned(new RunLoop);
    IPtr<PlugFrame> frame = owned(new PlugFrame(loop));
    EagerView view;
    view.setFrame(frame);
    ViewRect size {0, 0, 900, 645};
    // The frame records 900 and calls onSize, which asks for 901 from inside that call. The second
    // request is recorded too but brings no further onSize, hence two requests and one size.
    EXPECT_EQ(frame->resizeView(&view, &size), kResultTrue);
    EXPECT_EQ(view.sizes, 1) << "a request from inside onSize must not loop";
    ASSERT_EQ(frame->resizeRequests().size(), 2u);
    EXPECT_EQ(frame->resizeRequests()[0].getWidth(), 900);
    EXPECT_TRUE(FUnknownPtr<Linux::IRunLoop>(frame));
    frame->setAcceptsResize(false);
    EXPECT_EQ(frame->resizeView(&view, &size), kResultFalse);
    // A null rectangle is reported as a bad argument even while resizing is refused.
    EXPECT_EQ(frame->resizeView(&view, nullptr), kInvalidArgument);
}

TEST(BundleModuleTest, FindsTheLibraryInsideABundle)
{
    EXPECT_EQ(moduleLibraryPath("/x/Ondrel3.vst3"), "/x/Ondrel3.vst3/Contents/x86_64-linux/Ondrel3.so");
    // The library's file name repeats the bundle's name, so a trailing slash must not leave that
    // name empty.
    EXPECT_EQ(moduleLibraryPath("/x/Ondrel3.vst3/"), "/x/Ondrel3.vst3/Contents/x86_64-linux/Ondrel3.so");
    EXPECT_EQ(moduleLibraryPath("/x/other.so"), "/x/other.so");
}

TEST(BundleModuleTest, MissingOrFactorylessModulesGiveAReason)
{
    std::string error;
    EXPECT_EQ(BundleModule::load("/nonexistent/Nothing.vst3", error), nullptr);
    EXPECT_NE(error.find("no plug-in module"), std::string::npos) << error;
    // Cleared so that the next search cannot match text from the first failure.
    error.clear();
    EXPECT_EQ(BundleModule::load(ONDREL3_RTGUARD_FIXTURE, error), nullptr);
    EXPECT_NE(error.find("GetPluginFactory"), std::string::npos) << error;
}

TEST(TextConversionTest, RoundTripsOutsideTheBasicPlane)
{
    std::string text = "Tahoma \xf0\x9f\x8e\xb5 \xc3\xa9";
    // Seven units for "Tahoma " with its space, two for the note, one for the next space and one
    // for the accented letter make 11.
    EXPECT_EQ(toUtf16(text).size(), 11u); // the note is a surrogate pair
    EXPECT_EQ(toUtf8(toUtf16(text)), text);
    // The byte 0xff never occurs in UTF-8, so it becomes the replacement character and does not
    // end the conversion with an error.
    EXPECT_EQ(toUtf16("\xff"), u"\ufffd");
}
