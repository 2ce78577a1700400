/*
 * Checks the binary state of the processor and the controller from both ends: saved streams are
 * read at fixed byte offsets, and hand-built chunks are fed to setState and setComponentState. A
 * processor chunk holds a version, a counted list of parameter slots and a counted list of step
 * tracks; the controller's own chunk holds a version, an editor size and one hidden value. Streams
 * are rewound after writing, because reading starts at the current position. Refused chunks are
 * checked for what they leave untouched as well as for their result code.
 */
#include "shell/Ondrel3.h"
#include "shell/Ondrel3Controller.h"

#include "base/source/fstreamer.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Writes chunks byte by byte as a file format would have them: little-endian, 16-bit booleans.
struct ChunkWriter
{
    std::vector<unsigned char> bytes;
    // The template argument fixes the width in the chunk: put<int16> adds 2 bytes, put<double>
    // adds 8. Bytes are copied in the machine's own order, so the chunk is little-endian only on a
    // little-endian machine.
    template <typename T>
    ChunkWriter& put(T value)
    {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    // Builds a new stream on each call, so one chunk can be read by several objects, each from the
    // start.
    IPtr<MemoryStream> stream() const
    {
        auto s = owned(new MemoryStream());
        int32 written = 0;
        s->write(const_cast<unsigned char*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
        s->seek(0, IBStream::kIBSeekSet, nullptr);
        return s;
    }
};

class StateTest : public ::testing::Test
{
protected:
    IPtr<Ondrel3> makeProcessor()
    {
        auto processor = owned(new Ondrel3());
        processor->initialize(nullptr);
        return processor;
    }
    // The reference points into the processor's engine, so the processor must outlive it.
    static StepTrack& track(Ondrel3& processor, int t)
    {
        return *processor.getEngine().delay.sequencer.getStepTrack(t);
    }
    static IPtr<MemoryStream> save(Ondrel3& processor)
    {
        auto stream = owned(new MemoryStream());
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
        // function has to return a stream.
        EXPECT_EQ(processor.getState(stream), kResultOk);
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        return stream;
    }
};

TEST_F(StateTest, WritesTheDocumentedLayout)
{
    auto processor = makeProcessor();
    auto stream = save(*processor);
    // The header and slots take 8 + 4 + 55 * 8 = 452 bytes and the track count 4. Each of the 5
    // tracks takes 2 + 2 + 8 + 4 + 32 * 8 = 272, so the total is 456 + 1360 = 1816.
    ASSERT_EQ(stream->getSize(), 1816);
    const char* data = stream->getData();
    uint64 version = 0;
    int32 slots = 0, tracks = 0, steps = 0;
    double dryWet = 0, volume = 0, speed = 0;
    // Starts at -1 because 0 is the expected value, so a read that changed nothing would show.
    int16 hasPattern = -1;
    std::memcpy(&version, data, 8);
    std::memcpy(&slots, data + 8, 4);
    std::memcpy(&dryWet, data + 12, 8);
    std::memcpy(&volume, data + 20, 8);
    std::memcpy(&tracks, data + 452, 4);
    std::memcpy(&hasPattern, data + 456, 2);
    // The first track starts at 456 with two 16-bit flags, which puts its speed at 460 and its
    // step count at 468.
    std::memcpy(&speed, data + 460, 8);
    std::memcpy(&steps, data + 468, 4);
    EXPECT_EQ(version, 1u);
    EXPECT_EQ(slots, 55);
    EXPECT_EQ(dryWet, 0.5);
    EXPECT_EQ(volume, 0.75);
    EXPECT_EQ(tracks, 5);
    EXPECT_EQ(hasPattern, 0);
    EXPECT_EQ(speed, 1.0);
    EXPECT_EQ(steps, 32);
}

TEST_F(StateTest, RoundTripRestoresParametersAndTracks)
{
    auto source = makeProcessor();
    Ondrel3FX& engine = source->getEngine();
    // Applied in list order, so parameter 2 is set after parameter 6. Its 0.33 is no whole number
    // of tenths, so any rounding on restore would show.
    const std::pair<int32, double> settings[] = {{0, 0.2},  {1, 0.4},  {3, 0.6},  {4, 0.8},  {5, 1.0},  {6, 0.0},
                                                 {2, 0.33}, {7, 1.0},  {8, 1.0},  {10, 1.0}, {11, 0.5}, {47, 1.0},
                                                 {48, 0.1}, {49, 0.9}, {50, 0.3}, {51, 1.0}, {52, 0.2}, {53, 0.0}};
    for (const auto& [id, value] : settings)
        engine.setParameter(id, value);
    StepTrack& t2 = track(*source, 2);
    t2.empty = false;
    t2.automationActive = true;
    t2.setSpeed(0.25);
    t2.setStepValue(5, 0.125);

    auto stream = save(*source);
    // A fresh processor, so the changed values can only have come from the chunk.
    auto target = makeProcessor();
    ASSERT_EQ(target->setState(stream), kResultOk);
    // Covers all 55 slots. Those not in the settings, such as 12, have the same start value on
    // both sides and match whether or not they are restored.
    for (int32 id = 0; id <= 54; ++id)
        EXPECT_EQ(target->getEngine().getParameter(id), engine.getParameter(id)) << id;
    // Free time (sync off) is applied after sync, so it is not quantized to tenths.
    EXPECT_EQ(target->getEngine().delay.timeValue, 0.33);
    const StepTrack& restored = track(*target, 2);
    EXPECT_FALSE(restored.empty);
    EXPECT_TRUE(restored.automationActive);
    // Nothing above sets this flag on the source; it is expected on a track restored with
    // automation active.
    EXPECT_TRUE(restored.keepAutomationOnce);
    EXPECT_EQ(restored.speed, 0.25);
    EXPECT_EQ(restored.getStep(5)->value, 0.125);
    EXPECT_TRUE(track(*target, 0).empty);
}

TEST_F(StateTest, AnEmptyChunkSwitchesAutomationOffAndNothingElse)
{
    auto processor = makeProcessor();
    track(*processor, 1).empty = false;
    track(*processor, 1).automationActive = true;
    processor->getEngine().setParameter(3, 0.7);
    ChunkWriter chunk;
    // The shortest complete chunk, 16 bytes: version 1, no slots, no tracks. Automation goes off
    // even on tracks the chunk does not mention.
    chunk.put<uint64>(1).put<int32>(0).put<int32>(0);
    EXPECT_EQ(processor->setState(chunk.stream()), kResultOk);
    EXPECT_FALSE(track(*processor, 1).automationActive);
    EXPECT_FALSE(track(*processor, 1).empty);
    EXPECT_EQ(processor->getEngine().getParameter(3), 0.7);
}

TEST_F(StateTest, BadChunksAreRefused)
{
    struct Case
    {
        const char* what;
        ChunkWriter chunk;
        // Tells how far reading got: a chunk refused at its version leaves automation on, while
        // one refused later has already switched it off.
        bool automationSurvives;
    };
    std::vector<Case> cases;
    cases.push_back({"newer version", ChunkWriter().put<uint64>(2).put<int32>(0).put<int32>(0), true});
    // One more than the 55 slots a chunk may hold; the 6 tracks and 33 steps below likewise exceed
    // 5 and 32 by one.
    cases.push_back({"too many slots", ChunkWriter().put<uint64>(1).put<int32>(56), false});
    cases.push_back({"negative slots", ChunkWriter().put<uint64>(1).put<int32>(-1), false});
    // Announces three slots but carries one. Parameter 0 must still read 0.5 and not 0.1, so slots
    // may not be applied before the whole list has been read.
    cases.push_back({"slots cut short", ChunkWriter().put<uint64>(1).put<int32>(3).put<double>(0.1), false});
    cases.push_back({"too many tracks", ChunkWriter().put<uint64>(1).put<int32>(0).put<int32>(6), false});
    cases.push_back({"too many steps",
                     ChunkWriter()
                         .put<uint64>(1)
                         .put<int32>(0)
                         .put<int32>(1)
                         .put<int16>(1)
                         .put<int16>(1)
                         .put<double>(1.0)
                         .put<int32>(33),
                     false});
    cases.push_back({"nothing at all", ChunkWriter(), true});
    for (Case& c : cases) {
        // A new processor for each case, since a refused chunk can still switch automation off.
        auto processor = makeProcessor();
        track(*processor, 0).empty = false;
        track(*processor, 0).automationActive = true;
        EXPECT_EQ(processor->setState(c.chunk.stream()), kResultFalse) << c.what;
        EXPECT_EQ(track(*processor, 0).automationActive, c.automationSurvives) << c.what;
        EXPECT_EQ(processor->getEngine().getParameter(0), 0.5) << c.what;
    }
    auto processor = makeProcessor();
    EXPECT_EQ(processor->setState(nullptr), kResultFalse);
    EXPECT_EQ(processor->getState(nullptr), kResultFalse);
}

TEST_F(StateTest, StepValuesOutsideTheRangeLeaveTheStepAlone)
{
    auto processor = makeProcessor();
    ChunkWriter chunk;
    chunk.put<uint64>(1).put<int32>(0).put<int32>(1);
    chunk.put<int16>(1).put<int16>(0).put<double>(1.0).put<int32>(4);
    // 1.5 and -0.1 lie outside 0 to 1, so steps 0 and 1 keep their 0.5. The bounds 0.0 and 1.0 are
    // accepted, and they land in steps 2 and 3 because a rejected value still uses up its place.
    chunk.put<double>(1.5).put<double>(-0.1).put<double>(0.0).put<double>(1.0);
    ASSERT_EQ(processor->setState(chunk.stream()), kResultOk);
    const StepTrack& first = track(*processor, 0);
    EXPECT_EQ(first.getStep(0)->value, 0.5);
    EXPECT_EQ(first.getStep(1)->value, 0.5);
    EXPECT_EQ(first.getStep(2)->value, 0.0);
    EXPECT_EQ(first.getStep(3)->value, 1.0);
    EXPECT_FALSE(first.empty);
}

TEST_F(StateTest, WrapperChunksRestoreNothing)
{
    ChunkWriter chunk;
    // Read as a little-endian version number these eight bytes give 0x0800000057747356, far above
    // the supported 1.
    for (int c : {int('V'), int('s'), int('t'), int('W'), 0, 0, 0, 8})
        chunk.put<unsigned char>(static_cast<unsigned char>(c));
    for (int i = 0; i < 8 + 160; ++i)
        chunk.put<unsigned char>(0x11);
    auto processor = makeProcessor();
    EXPECT_EQ(processor->setState(chunk.stream()), kResultFalse);
    EXPECT_EQ(processor->getEngine().getParameter(0), 0.5);

    auto controller = owned(new Ondrel3Controller());
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    // Unlike the processor, the controller reports success here, yet its parameter stays at the
    // default.
    EXPECT_EQ(controller->setComponentState(chunk.stream()), kResultOk);
    EXPECT_EQ(controller->getParamNormalized(0), 0.5);
    controller->terminate();
}

TEST_F(StateTest, ControllerTakesEveryStoredSlot)
{
    auto processor = makeProcessor();
    processor->getEngine().setParameter(0, 0.3);
    processor->getEngine().setParameter(12, 0.0);
    auto controller = owned(new Ondrel3Controller());
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    ASSERT_EQ(controller->setComponentState(save(*processor)), kResultOk);
    EXPECT_EQ(controller->getParamNormalized(0), 0.3);
    EXPECT_EQ(controller->getParamNormalized(12), 0.0); // the processor does not restore it; this does
    EXPECT_EQ(controller->getParamNormalized(13), 0.0); // steps are stored as 0
    // Never set in this test, so this is the engine's own start value carried over through the
    // chunk.
    EXPECT_EQ(controller->getParamNormalized(53), 1.0);

    ChunkWriter tooMany;
    tooMany.put<uint64>(1).put<int32>(56);
    EXPECT_EQ(controller->setComponentState(tooMany.stream()), kResultFalse);
    EXPECT_EQ(controller->setComponentState(nullptr), kResultFalse);
    controller->terminate();
}

TEST_F(StateTest, ControllerStateBringsBackTheEditorSizeOrChangesNothing)
{
    // Writes the controller's layout of 8 + 4 + 4 + 8 = 24 bytes, the size expected from getState
    // below.
    auto chunk = [](int32 width, int32 height, double hidden) {
        auto stream = owned(new MemoryStream());
        IBStreamer streamer(stream, kLittleEndian);
        streamer.writeInt64u(1);
        streamer.writeInt32(width);
        streamer.writeInt32(height);
        streamer.writeDouble(hidden);
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        return stream;
    };
    auto controller = owned(new Ondrel3Controller());
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    auto saved = owned(new MemoryStream());
    ASSERT_EQ(controller->getState(saved), kResultOk);
    ASSERT_EQ(saved->getSize(), 24);
    int32 width = 0, height = 0;
    std::memcpy(&width, saved->getData() + 8, 4);
    std::memcpy(&height, saved->getData() + 12, 4);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 430);

    // Twice the initial 600 by 430. These values are also what every refused chunk below must
    // leave in place.
    EXPECT_EQ(controller->setState(chunk(1200, 860, 2.0 / 3.0)), kResultOk);
    EXPECT_EQ(controller->getEditorRect().getWidth(), 1200);
    EXPECT_EQ(controller->getEditorRect().getHeight(), 860);
    EXPECT_DOUBLE_EQ(controller->getHiddenParameters().getParamValue(0), 2.0 / 3.0);

    struct Refused
    {
        const char* what;
        int32 width;
        int32 height;
        double hidden;
    };
    // Each row breaks one thing. 299 is just under half the initial width, and 861 is one above
    // the height accepted with width 1200. 900 by 645 keeps the 600 to 430 proportion, so only the
    // last value can cause the refusal. NaN needs its own row because it compares false with both
    // bounds.
    const Refused refused[] = {
        {"too narrow", 299, 215, 0.0},
        {"too wide", 40000, 860, 0.0},
        {"too tall", 1200, 861, 0.0},
        {"a view size beyond 1", 900, 645, 1.5},
        {"a NaN view size", 900, 645, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(controller->setState(chunk(r.width, r.height, r.hidden)), kResultFalse) << r.what;
        // For the last two rows the size itself is fine, so this shows that the final value is
        // checked before the size is applied.
        EXPECT_EQ(controller->getEditorRect().getWidth(), 1200) << r.what;
        EXPECT_DOUBLE_EQ(controller->getHiddenParameters().getParamValue(0), 2.0 / 3.0) << r.what;
    }
    auto truncated = owned(new MemoryStream());
    // 20 of the 24 bytes: the size is complete, but the last double is cut in half.
    truncated->write(saved->getData(), 20, nullptr);
    truncated->seek(0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(controller->setState(truncated), kResultFalse);
    EXPECT_EQ(controller->setState(nullptr), kResultFalse);
    EXPECT_EQ(controller->getState(nullptr), kResultFalse);
    controller->terminate();
}

} // namespace
