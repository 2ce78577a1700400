// Audio a broken source upstream can hand over: samples that are not finite enter as silence. And what
// leaves never holds a denormal float, while the host's own floating-point mode is left as it was.
#include "BundleFixture.h"

#include <cfloat>
#include <cmath>
#include <limits>

#if defined(__SSE__)
#include <pmmintrin.h>
#include <xmmintrin.h>
#endif

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;

namespace {

class HostileAudioTest : public BundleTest
{
protected:
    // Noise with a burst of `bad` samples early on, then the echoes of it all.
    template <typename Sample>
    static Channels<Sample> poisoned(Sample bad)
    {
        auto signal = noise<Sample>(2, 48000, 3);
        for (auto& channel : signal)
            for (size_t i = 1000; i < 1016; ++i)
                channel[i] = bad;
        return signal;
    }
    template <typename Sample>
    static void expectFiniteAndBounded(const Channels<Sample>& out)
    {
        double peak = 0;
        for (const auto& channel : out)
            for (Sample v : channel) {
                ASSERT_TRUE(std::isfinite(v));
                peak = std::max(peak, double(std::fabs(v)));
            }
        EXPECT_LE(peak, 2.0);
        EXPECT_GT(peak, 0.01) << "the rest of the signal still passes";
    }
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST_F(HostileAudioTest, SamplesThatAreNotFiniteEnterAsSilenceAndLeaveNothingBehind)
{
    const double cases[] = {kNaN, kInf, -kInf};
    for (double bad : cases) {
        SCOPED_TRACE(bad);
        auto single = started(48000, 256);
        single->inputChanges().add(kFeedback, 0.9);
        expectFiniteAndBounded(render(*single, poisoned(float(bad)), 256));

        auto wide = started(48000, 256, Vst::kSample64);
        wide->inputChanges().add(kFeedback, 0.9);
        expectFiniteAndBounded(render(*wide, poisoned(bad), 256));
    }
}

TEST_F(HostileAudioTest, AQuietSignalFadedOutLeavesNoDenormals)
{
    // Turning the dry signal down fades it through the range where a float is denormal.
    auto plugin = started(48000, 256);
    plugin->inputChanges().add(kDryWet, 0.95);
    const Channels<float> quiet(2, std::vector<float>(48000, 4 * FLT_MIN));
    const auto out = render(*plugin, quiet, 256);
    for (const auto& channel : out)
        for (float v : channel)
            ASSERT_NE(std::fpclassify(v), FP_SUBNORMAL) << v;
}

#if defined(__SSE__)
TEST_F(HostileAudioTest, TheHostsFloatingPointModeIsAsItWasAfterEveryBlock)
{
    // Blocks render with denormals flushed to zero. A host that flushes nothing, flushes results only, or
    // flushes both ways must get its mode back, or the plug-ins after this one compute differently. A block
    // that left its mode behind would hand it on through the next block's restore, up to the last.
    constexpr unsigned kFlushResults = _MM_FLUSH_ZERO_ON, kFlushInputs = _MM_DENORMALS_ZERO_ON;
    // The exception flags record what any arithmetic raised, the host's own included; the rest is the mode.
    const auto modeOf = [](unsigned csr) { return csr & ~unsigned {_MM_EXCEPT_MASK}; };
    const unsigned hostMode = _mm_getcsr() & ~(kFlushResults | kFlushInputs);
    const auto signal = noise<float>(2, 4800, 5);
    const auto wideSignal = noise<double>(2, 4800, 5);
    for (const unsigned mode : {hostMode, hostMode | kFlushResults, hostMode | kFlushResults | kFlushInputs}) {
        SCOPED_TRACE(mode);
        auto single = started(48000, 256);
        auto wide = started(48000, 256, Vst::kSample64);
        _mm_setcsr(mode);
        render(*single, signal, 256);
        const unsigned afterSingle = modeOf(_mm_getcsr());
        render(*wide, wideSignal, 256);
        const unsigned afterWide = modeOf(_mm_getcsr());
        _mm_setcsr(hostMode);
        EXPECT_EQ(afterSingle, modeOf(mode));
        EXPECT_EQ(afterWide, modeOf(mode));
    }
}
#endif
