/*
 * Drives the audio processor in-process through its VST3 interfaces, with fake host objects around
 * it. The fixture takes it through initialize, connect, setupProcessing and setActive, and undoes
 * those steps in reverse. Tests push parameter changes and audio in through processBlock, then
 * look at the engine, at the output buffers, or at the messages a run loop tick delivers to the
 * recording peer. The last test builds its own processor, for a host that offers no run loop at
 * first.
 */
#include "TestHost.h"

#include "sdk/runloopregistry.h"
#include "shell/Ondrel3.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using TestHost::ascii;

// The parameter changes of one block: a queue per parameter with (offset, value) points.
class Changes : public IParameterChanges
{
public:
    class Queue final : public IParamValueQueue
    {
    public:
        explicit Queue(ParamID id) : id(id) {}
        ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points.size()); }
        tresult PLUGIN_API getPoint(int32 index, int32& offset, ParamValue& value) override
        {
            // An index out of range leaves offset and value untouched, so a caller has to look at
            // the result before using them.
            if (index < 0 || index >= getPointCount())
                return kResultFalse;
            offset = points[static_cast<size_t>(index)].first;
            value = points[static_cast<size_t>(index)].second;
            return kResultOk;
        }
        tresult PLUGIN_API addPoint(int32 offset, ParamValue value, int32& index) override
        {
            points.emplace_back(offset, value);
            index = getPointCount() - 1;
            return kResultOk;
        }
        tresult PLUGIN_API queryInterface(const TUID, void** obj) override
        {
            *obj = nullptr;
            return kNoInterface;
        }
        // The reference count is a stub, here and in Changes: the objects belong to the test's
        // stack and vector, so no release destroys them. A pointer to one must not be kept after
        // the process call.
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        ParamID id;
        std::vector<std::pair<int32, ParamValue>> points;
    };

    // Takes empty point lists and unknown ids as they come, since tests feed both on purpose.
    // Adding a queue can move the others in memory, so add them all before the block is processed.
    void add(ParamID id, std::vector<std::pair<int32, ParamValue>> points)
    {
        queues.emplace_back(id);
        queues.back().points = std::move(points);
    }

    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(queues.size()); }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &queues[static_cast<size_t>(index)] : nullptr;
    }
    // The list is input for the processor, which gets no queue of its own to fill.
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID&, int32&) override { return nullptr; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<Queue> queues;
};

class ProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The context carries the run loop, so the processor can register its timer during this
        // set-up. The runLoop member is declared before the processor and is therefore destroyed
        // after it.
        context = owned(new TestHost::HostContext("Test Host", &runLoop));
        processor = owned(new Ondrel3());
        ASSERT_EQ(processor->initialize(context), kResultOk);
        processor->connect(&peer);
        // Sets 512 frames as the largest block and 44100 Hz. The blocks in these tests stay below
        // that, with 128 frames at most.
        ProcessSetup setup {kRealtime, kSample32, 512, 44100.0};
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        ASSERT_EQ(processor->setActive(true), kResultOk);
    }
    void TearDown() override
    {
        processor->setActive(false);
        processor->disconnect(&peer);
        processor->terminate();
        // Releases the processor before the timers are checked: by then it must have taken its
        // timer off the run loop.
        processor = nullptr;
        EXPECT_TRUE(runLoop.timers.empty());
    }

    // Processes one 32-bit stereo block of `frames` frames of `input`.
    tresult processBlock(int32 frames, float input = 0.0f, IParameterChanges* changes = nullptr,
                         ProcessContext* context = nullptr)
    {
        // The buffers are members, so a test can still compare the output with the scope messages
        // after the block. They are refilled for each call, and the output starts at zero.
        inL.assign(static_cast<size_t>(frames), input);
        inR.assign(static_cast<size_t>(frames), input);
        outL.assign(static_cast<size_t>(frames), 0.0f);
        outR.assign(static_cast<size_t>(frames), 0.0f);
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {outL.data(), outR.data()};
        AudioBusBuffers inBus {};
        inBus.numChannels = 2;
        inBus.channelBuffers32 = ins;
        AudioBusBuffers outBus {};
        outBus.numChannels = 2;
        outBus.channelBuffers32 = outs;
        // Marks both output channels as silent beforehand (bits 0 and 1). A zero in
        // lastSilenceFlags afterwards shows that the processor cleared them itself.
        outBus.silenceFlags = 3;
        ProcessData data {};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
        data.inputParameterChanges = changes;
        data.processContext = context;
        const tresult result = processor->process(data);
        lastSilenceFlags = outBus.silenceFlags;
        return result;
    }

    // Matches the attribute name, not the message id, which is "BinaryMessage" for the scope data
    // of either channel. It searches everything received since connecting, so back() is the newest
    // message and an unchanged count means nothing was sent.
    std::vector<TestHost::RecordingPeer::Received> messagesNamed(const std::string& name)
    {
        std::vector<TestHost::RecordingPeer::Received> found;
        for (const auto& r : peer.received)
            if (r.attribute == name)
                found.push_back(r);
        return found;
    }

    TestHost::FakeRunLoop runLoop;
    TestHost::RecordingPeer peer;
    IPtr<TestHost::HostContext> context;
    IPtr<Ondrel3> processor;
    std::vector<float> inL, inR, outL, outR;
    uint64 lastSilenceFlags = 0;
};

TEST_F(ProcessorTest, DeclaresStereoAudioAndMidiBuses)
{
    struct Case
    {
        MediaType type;
        BusDirection direction;
        const char* name;
        int32 channels;
    };
    // For the event buses the count of 16 means MIDI channels, not audio channels.
    const Case cases[] = {{kAudio, kInput, "Stereo In", 2},
                          {kAudio, kOutput, "Stereo Out", 2},
                          {kEvent, kInput, "MIDI In", 16},
                          {kEvent, kOutput, "MIDI Out Ondrel3", 16}};
    for (const Case& c : cases) {
        ASSERT_EQ(processor->getBusCount(c.type, c.direction), 1);
        BusInfo info {};
        ASSERT_EQ(processor->getBusInfo(c.type, c.direction, 0, info), kResultOk);
        EXPECT_EQ(ascii(info.name), c.name);
        EXPECT_EQ(info.channelCount, c.channels);
        EXPECT_EQ(info.busType, kMain);
        EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive));
    }
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(processor->getBusArrangement(kInput, 0, arrangement), kResultTrue);
    EXPECT_EQ(arrangement, SpeakerArr::kStereo);
}

TEST_F(ProcessorTest, NegotiatesMonoOrStereoPairsOnly)
{
    struct Case
    {
        std::vector<SpeakerArrangement> ins;
        std::vector<SpeakerArrangement> outs;
        tresult result;
        const char* inName;
        SpeakerArrangement inArrangement;
        SpeakerArrangement outArrangement;
    };
    using namespace SpeakerArr;
    // The rows share one processor, so their order matters. A refused request does not keep the
    // previous arrangement but goes back to stereo: mono in with stereo out follows an accepted
    // mono pair and still ends as "Stereo In". The refused 5.1 row likewise turns the surround
    // pair before it back into plain stereo.
    const Case cases[] = {
        {{kMono}, {kMono}, kResultOk, "Mono In", kMono, kMono},
        {{kMono}, {kMono}, kResultOk, "Mono In", kMono, kMono}, // already mono: unchanged
        {{kMono}, {kStereo}, kResultFalse, "Stereo In", kStereo, kStereo},
        {{kStereo}, {kStereo}, kResultOk, "Stereo In", kStereo, kStereo},
        {{kStereoSurround}, {kStereo}, kResultOk, "Stereo In", kStereoSurround, kStereo},
        {{k51}, {k51}, kResultFalse, "Stereo In", kStereo, kStereo},
        {{kStereo, kStereo}, {kStereo}, kResultFalse, "Stereo In", kStereo, kStereo},
        {{}, {kStereo}, kResultFalse, "Stereo In", kStereo, kStereo},
    };
    for (const Case& c : cases) {
        // setBusArrangements takes pointers to non-const data, so it gets copies of the constant
        // row.
        auto ins = c.ins;
        auto outs = c.outs;
        EXPECT_EQ(processor->setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs.data(),
                                                static_cast<int32>(outs.size())),
                  c.result);
        BusInfo info {};
        ASSERT_EQ(processor->getBusInfo(kAudio, kInput, 0, info), kResultOk);
        EXPECT_EQ(ascii(info.name), c.inName);
        SpeakerArrangement in = 0, out = 0;
        processor->getBusArrangement(kInput, 0, in);
        processor->getBusArrangement(kOutput, 0, out);
        EXPECT_EQ(in, c.inArrangement);
        EXPECT_EQ(out, c.outArrangement);
    }
    BusInfo monoOut {};
    SpeakerArrangement mono = SpeakerArr::kMono;
    // The table checks only the input's name, so mono is requested once more to see the output
    // renamed too.
    processor->setBusArrangements(&mono, 1, &mono, 1);
    ASSERT_EQ(processor->getBusInfo(kAudio, kOutput, 0, monoOut), kResultOk);
    EXPECT_EQ(ascii(monoOut.name), "Mono Out");
    EXPECT_EQ(processor->getBusCount(kEvent, kInput), 1); // event buses are left alone
}

TEST_F(ProcessorTest, ProcessesBothSampleSizesAndAsksForTheWholeContext)
{
    EXPECT_EQ(processor->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(processor->canProcessSampleSize(kSample64), kResultTrue);
    // kSample32 is 0 and kSample64 is 1, so 2 is the first value that names no sample size.
    EXPECT_EQ(processor->canProcessSampleSize(2), kResultFalse);
    EXPECT_EQ(processor->getProcessContextRequirements(), 0x7FFu);
}

TEST_F(ProcessorTest, ABlockWithoutOutputsStillAppliesItsChanges)
{
    Changes changes;
    changes.add(3, {{0, 0.9}});
    // Zeroed data has no buses and no samples, the form in which a VST3 host passes on parameter
    // changes while no audio runs.
    ProcessData data {};
    data.numSamples = 0;
    data.symbolicSampleSize = kSample32;
    data.inputParameterChanges = &changes;
    EXPECT_EQ(processor->process(data), kResultOk);
    EXPECT_EQ(processor->getEngine().getParameter(3), 0.9);
}

TEST_F(ProcessorTest, AfterTheBlockEachParameterHoldsItsQueuesLastPoint)
{
    Changes changes;
    // Both points fall inside the 128-frame block, so the engine must end on 0.8, not on the 0.1
    // from its start.
    changes.add(0, {{0, 0.1}, {100, 0.8}});
    changes.add(1, {});           // no points: nothing changes
    changes.add(500, {{0, 1.0}}); // not a parameter
    EXPECT_EQ(processBlock(128, 0.0f, &changes), kResultOk);
    EXPECT_EQ(processor->getEngine().getParameter(0), 0.8);
    // Parameter 1 had a queue without points, so it keeps the 0.75 it had before the block.
    EXPECT_EQ(processor->getEngine().getParameter(1), 0.75);
    EXPECT_EQ(lastSilenceFlags, 0u);
}

TEST_F(ProcessorTest, CopiesTheTransportAndFallsBackTo120Bpm)
{
    ProcessContext transport {};
    // Only the playing state and the musical position are flagged valid. The unflagged tempo of 90
    // is replaced by 120, while the unflagged time signature is copied all the same.
    transport.state = ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid;
    transport.sampleRate = 48000.0;
    transport.tempo = 90.0; // not flagged valid
    transport.projectTimeMusic = 3.5;
    transport.timeSigNumerator = 7;
    transport.timeSigDenominator = 8;
    processBlock(64, 0.0f, nullptr, &transport);
    // A reference into the engine, so the checks further down see what each later block wrote
    // without fetching it again.
    const TimeInfo& info = processor->getEngine().timeInfo;
    EXPECT_TRUE(info.playing);
    EXPECT_EQ(info.tempo, 120.0);
    // 48000 samples per second times 60, divided by 120 beats per minute, gives 24000. The rate
    // comes from the context: the 44100 given at set-up would make 22050.
    EXPECT_EQ(info.samplesPerBeat, 24000.0);
    EXPECT_EQ(info.musicalPosition, 3.5);
    EXPECT_EQ(info.timeSigNumerator, 7.0);
    EXPECT_EQ(info.barPosition, 0.0);

    transport.state |= ProcessContext::kTempoValid;
    processBlock(64, 0.0f, nullptr, &transport);
    EXPECT_EQ(info.tempo, 90.0);
    processBlock(64); // no context: the copy keeps its values
    EXPECT_EQ(info.tempo, 90.0);
}

TEST_F(ProcessorTest, TimerSendsScopeBytesOnEveryTick)
{
    ASSERT_EQ(runLoop.timers.size(), 1u);
    EXPECT_EQ(runLoop.timers[0].interval, 10u);
    // A block only queues its samples for the scope; the messages go out on the next tick, one for
    // each channel.
    processBlock(100, 0.5f);
    runLoop.tick();
    auto left = messagesNamed("AudioData");
    auto right = messagesNamed("AudioData2");
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(left[0].id, "BinaryMessage");
    ASSERT_EQ(left[0].payload.size(), 100u);
    // The bytes are compared with the output buffer, not with the constant input, so the scope
    // shows the processed sound.
    for (size_t i = 0; i < 100; ++i)
        ASSERT_EQ(left[0].payload[i], ScopeQueue::toByte(outL[i])) << i;
    runLoop.tick(); // nothing new: an empty message all the same
    EXPECT_EQ(messagesNamed("AudioData").back().payload.size(), 0u);
}

TEST_F(ProcessorTest, ScopeGoesFlatFromTheSixthIdleTick)
{
    processBlock(64, 0.5f);
    for (int tick = 1; tick <= 6; ++tick) {
        runLoop.tick();
        const auto left = messagesNamed("AudioData");
        // Tick 1 delivers the 64 queued samples, ticks 2 to 5 find nothing and send empty
        // messages, and tick 6 sends 16383 zero bytes.
        const size_t expected = tick <= 5 ? (tick == 1 ? 64u : 0u) : 16383u;
        ASSERT_EQ(left.back().payload.size(), expected) << "tick " << tick;
    }
    const auto right = messagesNamed("AudioData2");
    ASSERT_EQ(right.back().payload.size(), 16383u);
    for (char byte : right.back().payload)
        ASSERT_EQ(byte, 0);
    // New audio ends the flat line at once: the next message holds just these 32 samples.
    processBlock(32);
    runLoop.tick();
    EXPECT_EQ(messagesNamed("AudioData").back().payload.size(), 32u);
}

TEST_F(ProcessorTest, SequencerChangesAreSentAsAFullUpdate)
{
    Changes changes;
    changes.add(11, {{0, 0.5}});
    processBlock(16, 0.0f, &changes);
    runLoop.tick();
    auto updates = messagesNamed("UpdateSequencer");
    ASSERT_EQ(updates.size(), 1u);
    ASSERT_EQ(updates[0].payload.size(), sizeof(ParamSequencerData));
    ParamSequencerData record;
    // The payload is a plain byte buffer, so the record is copied out rather than read through a
    // cast pointer. The size check above has to pass first, or the copy could read past its end.
    std::memcpy(&record, updates[0].payload.data(), sizeof(record));
    EXPECT_EQ(record.updateKind, ParamSequencerData::kFullUpdate);
    EXPECT_EQ(record.tracks[0].speed, 1.0);
    EXPECT_EQ(record.tracks[1].stepValue[0], 1.0); // the volume track's default value
    EXPECT_EQ(record.tracks[0].currentStep, -1);
    runLoop.tick();
    EXPECT_EQ(messagesNamed("UpdateSequencer").size(), 1u); // the flag was cleared
}

TEST_F(ProcessorTest, MessagesItDoesNotKnowGoToTheBase)
{
    EXPECT_EQ(processor->notify(nullptr), kInvalidArgument);
    IPtr<TestHost::Message> message = owned(new TestHost::Message());
    // An id the processor does not handle is passed on, and the base class answers kResultFalse.
    message->setMessageID("Nonsense");
    EXPECT_EQ(processor->notify(message), kResultFalse);
    EXPECT_EQ(processor->receiveText("hello"), kResultOk);
}

TEST(ProcessorWithoutRunLoop, StaysIdleUntilOneArrives)
{
    TestHost::FakeRunLoop frameLoop;
    // This context is built without a run loop, so the processor cannot start its timer in
    // initialize.
    IPtr<TestHost::HostContext> context = owned(new TestHost::HostContext("No Loop Host"));
    IPtr<Ondrel3> processor = owned(new Ondrel3());
    ASSERT_EQ(processor->initialize(context), kResultOk);
    TestHost::RecordingPeer peer;
    processor->connect(&peer);
    // Announcing a loop is enough for the processor to register its timer there. It was neither
    // set up for processing nor activated, and still sends scope messages.
    RunLoopRegistry::add(&frameLoop); // as an open editor's frame would
    ASSERT_EQ(frameLoop.timers.size(), 1u);
    frameLoop.tick();
    // Other messages may arrive as well, so only the scope ones are kept; the left channel has to
    // come before the right.
    std::vector<std::string> scopeMessages;
    for (const auto& received : peer.received)
        if (received.attribute == "AudioData" || received.attribute == "AudioData2")
            scopeMessages.push_back(received.attribute);
    EXPECT_EQ(scopeMessages, (std::vector<std::string> {"AudioData", "AudioData2"}));
    // Done while the processor is still connected, so the empty timer list shows that it lets go
    // of a loop that disappears, not just of one at shutdown. The registry was given a pointer to
    // a local object, so the removal must come before that object goes out of scope.
    RunLoopRegistry::remove(&frameLoop);
    EXPECT_TRUE(frameLoop.timers.empty());
    processor->disconnect(&peer);
    processor->terminate();
}

} // namespace
