// Messages a peer can send that are not this plug-in's own: both halves decline them and go on working.
#include "BundleFixture.h"

#include "host/HostMessage.h"

#include "pluginterfaces/vst/ivstmessage.h"

#include <cmath>

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;

namespace {

// A message whose peer hands out no attribute list at all.
class MessageWithoutAttributes : public host::HostMessage
{
public:
    Vst::IAttributeList* PLUGIN_API getAttributes() override { return nullptr; }
};

struct ForeignMessage
{
    const char* what;
    const char* id;
    const char16_t* text; // set as the "Text" attribute when not null
    bool withoutAttributes;
};

} // namespace

TEST(HostileMessageTest, ForeignMessagesAreDeclinedByBothHalvesWhichKeepWorking)
{
    // The SDK's text handler aborted on UTF-16 that does not decode (a lone surrogate).
    const char16_t loneSurrogate[] = {u'a', 0xD800, u'b', 0};
    const ForeignMessage cases[] = {
        {"a text message that does not decode", "TextMessage", loneSurrogate, false},
        {"a text message", "TextMessage", u"hello", false},
        {"a text message without attributes", "TextMessage", nullptr, true},
        {"our own id without attributes", "BinaryMessage", nullptr, true},
        {"an unknown id", "SomethingElse", nullptr, false},
    };
    std::string error;
    auto module = host::BundleModule::load(ONDREL3_BUNDLE, error);
    ASSERT_TRUE(module) << error;
    auto plugin = host::PluginInstance::create(*module, error);
    ASSERT_TRUE(plugin) << error;
    ASSERT_EQ(plugin->start(48000, 256), kResultOk);
    FUnknownPtr<Vst::IConnectionPoint> processor(plugin->component());
    FUnknownPtr<Vst::IConnectionPoint> controller(plugin->controller());
    ASSERT_TRUE(processor && controller);
    for (const ForeignMessage& c : cases) {
        SCOPED_TRACE(c.what);
        auto message = c.withoutAttributes ? owned<host::HostMessage>(new MessageWithoutAttributes())
                                           : owned(new host::HostMessage());
        message->setMessageID(c.id);
        if (c.text)
            message->getAttributes()->setString("Text", reinterpret_cast<const Vst::TChar*>(c.text));
        EXPECT_EQ(processor->notify(message), kResultFalse);
        EXPECT_EQ(controller->notify(message), kResultFalse);
    }
    const auto out = render(*plugin, impulse<float>(2, 4096, 0, 0.5f), 256);
    EXPECT_TRUE(std::isfinite(out[0][100]));
    EXPECT_NE(out[0][0], 0.0f) << "the dry signal still passes";
}
