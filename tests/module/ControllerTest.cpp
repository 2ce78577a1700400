/*
 * Tests the edit controller as a host would use it: initialize it with a host context, then query
 * parameters, units, views and MIDI mapping, and send it messages. The fixture owns the context
 * and controller and terminates the controller after the test. The expected parameter data comes
 * from the table in Ondrel3Parameters, so the tests check that registration carries it over. The
 * host's name matters at initialize, because a PreSonus host gets different parameter flags.
 */
#include "TestHost.h"

#include "shell/Ondrel3Controller.h"
#include "shell/ParameterTable.h"

#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace P = Ondrel3Parameters;

namespace {

using TestHost::ascii;

class ControllerTest : public ::testing::Test
{
protected:
    // Creates the controller inside a host of the given name. The name has to be settled before
    // initialize, since the flags that infoAt reads afterwards depend on it.
    void initializeIn(const std::string& hostName)
    {
        context = owned(new TestHost::HostContext(hostName));
        controller = owned(new Ondrel3Controller());
        ASSERT_EQ(controller->initialize(context), kResultOk);
    }
    // terminate must come while the fixture still holds its reference. The controller is null if a
    // test ended before creating one.
    void TearDown() override
    {
        if (controller)
            controller->terminate();
    }

    // Takes a position in registration order, not a parameter id. It uses EXPECT because ASSERT
    // returns without a value and can't be used in a function that must return one.
    ParameterInfo infoAt(int32 index)
    {
        ParameterInfo info {};
        EXPECT_EQ(controller->getParameterInfo(index, info), kResultOk);
        return info;
    }

    // Declared first because members are destroyed in reverse order, so the controller goes before
    // it.
    TestHost::FakeRunLoop loopOnly; // outlives the controller that may hold it
    IPtr<TestHost::HostContext> context;
    IPtr<Ondrel3Controller> controller;
};

TEST_F(ControllerTest, RegistersTheWholeTableInOrder)
{
    initializeIn("Test Host");
    ASSERT_EQ(controller->getParameterCount(), P::kParameterCount);
    for (int32 index = 0; index < P::kParameterCount; ++index) {
        const P::ParameterEntry& entry = P::table()[static_cast<size_t>(index)];
        const ParameterInfo info = infoAt(index);
        EXPECT_EQ(info.id, entry.id);
        EXPECT_EQ(ascii(info.title), entry.title);
        EXPECT_EQ(ascii(info.units), entry.units);
        EXPECT_EQ(ascii(info.shortTitle), "");
        EXPECT_EQ(info.flags, entry.flags) << entry.title;
        EXPECT_EQ(info.stepCount, entry.stepCount()) << entry.title;
        // The default is what a reset gives, and it can differ from the value after initialize:
        // parameter 10 has default 0.0 but starts at 1.0.
        EXPECT_EQ(info.defaultNormalizedValue, entry.defaultValue) << entry.title;
        EXPECT_EQ(info.unitId, kRootUnitId);
        EXPECT_EQ(controller->getParamNormalized(entry.id), entry.startValue) << entry.title;
    }
    // The table has no id 45, so from there the index runs one behind the id: index 45 holds id
    // 46. Ids 52 and 51 are registered in swapped order, which puts "Knob Speed" at index 50 and
    // "autoprmseq" at 51.
    EXPECT_EQ(ascii(infoAt(45).title), "recall");
    EXPECT_EQ(ascii(infoAt(50).title), "Knob Speed");
    EXPECT_EQ(ascii(infoAt(51).title), "autoprmseq");
    // Unlike infoAt, this looks up by id, so 45 finds the gap and 54 is past the last id.
    EXPECT_EQ(controller->getParameterObject(45), nullptr);
    EXPECT_EQ(controller->getParameterObject(54), nullptr);
}

TEST_F(ControllerTest, HasOnlyTheRootUnit)
{
    initializeIn("Test Host");
    ASSERT_EQ(controller->getUnitCount(), 1);
    UnitInfo unit {};
    ASSERT_EQ(controller->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(unit.id, 0);
    EXPECT_EQ(unit.parentUnitId, -1);
    EXPECT_EQ(unit.programListId, -1);
    EXPECT_EQ(ascii(unit.name), "Root");
}

TEST_F(ControllerTest, ShowsValuesWithTheStandardConversions)
{
    initializeIn("Test Host");
    String128 text {};
    // The first argument is an id. The expected texts cover a plain number with four decimals and
    // three parameters that show named entries.
    ASSERT_EQ(controller->getParamStringByValue(5, 0.5, text), kResultOk);
    EXPECT_EQ(ascii(text), "0.5000");
    // Parameter 47 has no list flag, yet it still shows the text of its entry.
    ASSERT_EQ(controller->getParamStringByValue(47, 1.0, text), kResultOk);
    EXPECT_EQ(ascii(text), "ON");
    ASSERT_EQ(controller->getParamStringByValue(12, 1.0, text), kResultOk);
    EXPECT_EQ(ascii(text), "x1");
    // Four steps make five entries. The standard conversion takes 0.75 * 5 = 3.75 and cuts it to
    // entry 3, counted from zero.
    ASSERT_EQ(controller->getParamStringByValue(11, 0.75, text), kResultOk);
    EXPECT_EQ(ascii(text), "Feedback");
}

TEST_F(ControllerTest, PresonusHostsSeeEveryParameterAutomatable)
{
    // The lower-case name also shows that the match ignores case.
    initializeIn("presonus Studio One");
    for (int32 index = 0; index < P::kParameterCount; ++index) {
        const P::ParameterEntry& entry = P::table()[static_cast<size_t>(index)];
        const ParameterInfo info = infoAt(index);
        // Ids below 10 keep the flags of the table; the rewrite applies from id 10 on.
        if (entry.id < 10) {
            EXPECT_EQ(info.flags, entry.flags);
            continue;
        }
        EXPECT_TRUE(info.flags & ParameterInfo::kCanAutomate) << entry.title;
        EXPECT_FALSE(info.flags & ParameterInfo::kIsHidden) << entry.title;
        EXPECT_FALSE(info.flags & ParameterInfo::kIsReadOnly) << entry.title;
        // The rewrite must leave the list flag as the table has it, or hosts would present the
        // parameter differently.
        EXPECT_EQ(info.flags & ParameterInfo::kIsList, entry.flags & P::kIsList) << entry.title;
    }
}

TEST_F(ControllerTest, AContextWithoutHostApplicationIsNoPresonus)
{
    // A run loop is a valid context object but reports no host name.
    controller = owned(new Ondrel3Controller());
    ASSERT_EQ(controller->initialize(&loopOnly), kResultOk);
    EXPECT_EQ(controller->getHostName(), "");
    // Index 45 is "recall", which is hidden in the table. A PreSonus host would see it visible and
    // automatable, so unchanged flags prove that no such host was assumed.
    EXPECT_EQ(infoAt(45).flags, ParameterInfo::kIsList | ParameterInfo::kIsHidden);
}

TEST_F(ControllerTest, RemembersTheDefaultEditorRectangle)
{
    initializeIn("Test Host");
    const ViewRect& rect = controller->getEditorRect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 600);
    EXPECT_EQ(rect.bottom, 430);
}

TEST_F(ControllerTest, MapsAndLearnsNoMidiController)
{
    initializeIn("Test Host");
    IPtr<IMidiMapping> mapping = FUnknownPtr<IMidiMapping>(static_cast<IEditController*>(controller.get()));
    IPtr<IMidiLearn> learn = FUnknownPtr<IMidiLearn>(static_cast<IEditController*>(controller.get()));
    ASSERT_TRUE(mapping);
    ASSERT_TRUE(learn);
    // Samples both ends of the channel range and of the 7-bit controllers; 129 is the number VST
    // gives to pitch bend.
    for (int32 bus : {0, 1})
        for (int16 channel : {0, 15})
            for (CtrlNumber cc : {CtrlNumber(0), CtrlNumber(7), CtrlNumber(127), CtrlNumber(129)}) {
                ParamID id = 12345;
                EXPECT_EQ(mapping->getMidiControllerAssignment(bus, channel, cc, id), kResultFalse);
                EXPECT_EQ(learn->onLiveMIDIControllerInput(bus, channel, cc), kResultFalse);
            }
}

TEST_F(ControllerTest, OffersItsEditorOnlyUnderTheEditorViewType)
{
    initializeIn("Test Host");
    // createView hands its caller a reference, which owned() takes over without adding another.
    IPtr<IPlugView> view = owned(controller->createView("editor"));
    ASSERT_TRUE(view);
    ViewRect size;
    EXPECT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 600);
    EXPECT_EQ(size.getHeight(), 430);
    // The name has to match exactly: a capital letter or a trailing space is enough for a refusal.
    for (const char* name : {"Editor", "editor ", "", "parameters"})
        EXPECT_EQ(controller->createView(name), nullptr) << name;
    EXPECT_EQ(controller->createView(nullptr), nullptr);
}

TEST_F(ControllerTest, ConsumesDisplayMessagesEvenWithoutEditor)
{
    initializeIn("Test Host");
    EXPECT_EQ(controller->notify(nullptr), kInvalidArgument);
    const char payload[3] = {1, 2, 3};
    // The attribute name decides whether a "BinaryMessage" is consumed. These three are answered
    // with kResultOk although no view was created, while an unknown name gets kResultFalse.
    for (const char* name : {"AudioData", "AudioData2", "UpdateSequencer"}) {
        IPtr<TestHost::Message> message = owned(new TestHost::Message());
        message->setMessageID("BinaryMessage");
        message->getAttributes()->setBinary(name, payload, sizeof(payload));
        EXPECT_EQ(controller->notify(message), kResultOk) << name;
    }
    IPtr<TestHost::Message> other = owned(new TestHost::Message());
    other->setMessageID("BinaryMessage");
    other->getAttributes()->setBinary("SomethingElse", payload, sizeof(payload));
    EXPECT_EQ(controller->notify(other), kResultFalse);
}

TEST_F(ControllerTest, ASequencerUpdateFillsAFreshRecordUpToItsSize)
{
    initializeIn("Test Host");
    // Sends the bytes as one binary attribute and returns the answer of notify, so the checks
    // below can read the record that resulted.
    auto send = [&](const std::vector<uint8_t>& payload) {
        IPtr<TestHost::Message> message = owned(new TestHost::Message());
        message->setMessageID("BinaryMessage");
        message->getAttributes()->setBinary("UpdateSequencer", payload.data(), static_cast<uint32>(payload.size()));
        return controller->notify(message);
    };
    // A longer payload is cut at the record's size; the byte beyond it goes nowhere.
    std::vector<uint8_t> full(sizeof(ParamSequencerData) + 100, 0);
    const double stepValue = 0.125;
    // Byte 272 * 4 = 1088 is where the first step value of track 4 begins, so a track takes 272
    // bytes. This pins the layout of ParamSequencerData: moving a field breaks the reading of the
    // message. memcpy avoids any alignment demand on the byte buffer.
    std::memcpy(full.data() + 272 * 4, &stepValue, sizeof(stepValue));
    // This offset is read back as updateKind, which fixes the position of a field behind the
    // tracks as well.
    full[5448] = 2;
    ASSERT_EQ(send(full), kResultOk);
    EXPECT_EQ(controller->lastSequencerUpdate().tracks[4].stepValue[0], 0.125);
    EXPECT_EQ(controller->lastSequencerUpdate().updateKind, 2);

    // A shorter one leaves the rest as a fresh record has it, not as the last update left it.
    std::vector<uint8_t> shortPayload(16, 0);
    ASSERT_EQ(send(shortPayload), kResultOk);
    // The 16 zero bytes cover two doubles, so step values 0 and 1 become 0.0 and step value 2
    // keeps the 0.5 of a fresh record.
    EXPECT_EQ(controller->lastSequencerUpdate().tracks[0].stepValue[0], 0.0);
    EXPECT_EQ(controller->lastSequencerUpdate().tracks[0].stepValue[2], 0.5);
    // The first update had set this to 0.125; 0.5 shows that nothing of it was kept.
    EXPECT_EQ(controller->lastSequencerUpdate().tracks[4].stepValue[0], 0.5);
    EXPECT_EQ(controller->lastSequencerUpdate().updateKind, 0);
    // Cut and short payloads both count as updates.
    EXPECT_EQ(controller->sequencerUpdateCount(), 2);
}

} // namespace
