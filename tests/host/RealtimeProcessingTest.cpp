/*
 * Plays a plug-in through a long, varied session in both sample sizes and requires that processing
 * neither allocates memory nor takes a lock. The guard is attached as process observer, so it is
 * armed around process calls and the test's own allocations between them do not count.
 * playAround() covers the busy paths, then fallSilent() drives the same instance into the path
 * where blocks are skipped. The counts are read once, after both.
 */
#include "BundleFixture.h"

#include "host/RealtimeGuard.h"

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using RealtimeProcessingTest = BundleTest;

// Drives one instance through what hosts do while playing: blocks of changing sizes, every parameter moving,
// transport starts and stops, tempo changes, parameter flushes, empty blocks, the main-thread timer in between.
template <typename Sample>
void playAround(host::PluginInstance& plugin)
{
    auto input = noise<Sample>(2, 4096);
    Channels<Sample> output(2, std::vector<Sample>(4096));
    Sample* in[2] = {input[0].data(), input[1].data()};
    Sample* out[2] = {output[0].data(), output[1].data()};
    // Ranges from an empty block to the full 4096 frames given at start; seven entries, so the
    // cycle drifts against the other periods in the loop.
    const int32_t sizes[] = {1, 17, 64, 512, 4096, 0, 333};
    auto parameters = plugin.parameters();
    for (int block = 0; block < 400; ++block) {
        // The stride runs from 1 to 5, so every fifth block moves all parameters. Values go from
        // 0.0 to 1.0 in tenths: block 3, index 4 gives 25 % 11 = 3, hence 0.3.
        for (size_t p = 0; p < parameters.size(); p += 1 + static_cast<size_t>(block % 5))
            plugin.inputChanges().add(parameters[p].id, ((block * 7 + static_cast<int>(p)) % 11) / 10.0);
        if (block % 50 == 0)
            plugin.transport().setPlaying(block % 100 == 0);
        // Only multiples of 70 get here, so the tempo alternates between 60 and 130.
        if (block % 70 == 0)
            plugin.transport().setTempo(60 + block % 140);
        if (block % 9 == 0) {
            ProcessData flush {};
            flush.symbolicSampleSize = sizeof(Sample) == 4 ? kSample32 : kSample64;
            flush.inputParameterChanges = &plugin.inputChanges();
            plugin.processData(flush);
            // The changes queued above went out with the flush, so they are removed before the
            // normal block follows.
            plugin.inputChanges().clear();
        }
        plugin.process(in, out, sizes[block % std::size(sizes)]);
        if (block % 4 == 0)
            plugin.advanceTime(10);
    }
}

// Then silence long enough for the echoes to die, so that blocks are skipped.
template <typename Sample>
void fallSilent(host::PluginInstance& plugin)
{
    Channels<Sample> silence(2, std::vector<Sample>(4096)), output = silence;
    Sample* in[2] = {silence[0].data(), silence[1].data()};
    Sample* out[2] = {output[0].data(), output[1].data()};
    const std::pair<ParamID, double> quiet[] = {{3, 0.25}, {4, 0.5}, {9, 0.0}, {2, 0.5}, {5, 0.0}, {8, 0.0}};
    for (const auto& [id, value] : quiet)
        plugin.inputChanges().add(id, value);
    // 409600 frames, about 8.5 seconds at 48 kHz.
    for (int block = 0; block < 100; ++block)
        plugin.process(in, out, 4096);
    // Proves the skipping path was really reached; without it the zero counts would say nothing
    // about that path.
    EXPECT_NE(plugin.outputSilenceFlags(), 0u) << "never skipped";
}

} // namespace

TEST_F(RealtimeProcessingTest, ProcessingAllocatesNothingAndLocksNothing)
{
    if (!host::RealtimeGuard::available())
        GTEST_SKIP() << "sanitizer builds own malloc and the lock functions";
    for (int32 size : {kSample32, kSample64}) {
        SCOPED_TRACE(size);
        auto plugin = started(48000, 4096, size);
        ASSERT_TRUE(plugin);
        host::RealtimeGuard guard;
        plugin->setProcessObserver(&guard);
        if (size == kSample32) {
            playAround<float>(*plugin);
            fallSilent<float>(*plugin);
        } else {
            playAround<double>(*plugin);
            fallSilent<double>(*plugin);
        }
        // The guard is declared after the plug-in and is destroyed first, so it must be detached
        // before the scope ends.
        plugin->setProcessObserver(nullptr);
        EXPECT_EQ(guard.counts().allocations, 0u);
        EXPECT_EQ(guard.counts().locks, 0u);
    }
}
