// State chunks a hostile or broken host can hand over, loaded as hosts load them: into the processor and the
// controller alike. Each case once poisoned an instance or set its two halves against each other.
#include "BundleFixture.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;

namespace {

class HostileStateTest : public BundleTest
{
protected:
    static double slot(const std::vector<uint8_t>& state, ParamID id)
    {
        double value = 0;
        std::memcpy(&value, state.data() + 12 + id * 8, 8);
        return value;
    }
    static std::vector<uint8_t> withSlot(std::vector<uint8_t> state, ParamID id, double value)
    {
        std::memcpy(state.data() + 12 + id * 8, &value, 8);
        return state;
    }
    // Peak of a few blocks of noise through the instance; infinity if anything is not finite.
    static double peakOfNoise(host::PluginInstance& plugin, unsigned seed)
    {
        const auto out = render(plugin, noise<float>(2, 8192, seed), 256);
        double peak = 0;
        for (const auto& channel : out)
            for (float v : channel)
                peak = std::isfinite(v) ? std::max(peak, double(std::fabs(v))) : INFINITY;
        return peak;
    }
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST_F(HostileStateTest, SlotsNotFiniteOrOutsideTheRangeNeitherPoisonTheEngineNorSplitTheHalves)
{
    struct Case
    {
        const char* what;
        double stored;
    };
    const Case cases[] = {
        {"NaN", kNaN},    {"+infinity", kInf}, {"-infinity", -kInf},    {"huge", 1e300},
        {"above 1", 1.5}, {"below 0", -0.25},  {"negative NaN", -kNaN}, {"subnormal", 4.9e-324},
    };
    // dry/wet, volume, time, feedback, filter cutoff and resonance, the mix and the stereo width.
    const ParamID ids[] = {0, 1, 2, 3, 48, 49, 50, 52};

    auto plugin = started(48000, 256);
    const auto good = plugin->componentState();
    ASSERT_TRUE(good);
    for (const Case& c : cases)
        for (ParamID id : ids) {
            SCOPED_TRACE(testing::Message() << c.what << " in slot " << id);
            plugin->setComponentState(withSlot(*good, id, c.stored));
            EXPECT_LE(peakOfNoise(*plugin, id), 2.0);
            const auto loaded = plugin->componentState();
            ASSERT_TRUE(loaded);
            const double processor = slot(*loaded, id);
            EXPECT_TRUE(processor >= 0.0 && processor <= 1.0) << processor;
            EXPECT_EQ(plugin->controller()->getParamNormalized(id), processor);
            if (std::isnan(c.stored)) {
                EXPECT_EQ(processor, slot(*good, id)) << "a NaN is refused, not taken";
            }

            // Nothing stays behind once a good state is back.
            ASSERT_EQ(plugin->setComponentState(*good), kResultOk);
            EXPECT_LE(peakOfNoise(*plugin, id + 100), 2.0);
            EXPECT_EQ(slot(*plugin->componentState(), id), slot(*good, id));
        }
}

TEST_F(HostileStateTest, AChunkCutShortChangesNothingOnEitherSide)
{
    auto plugin = started(48000, 256);
    const auto good = plugin->componentState();
    ASSERT_TRUE(good);
    // New values in the first slots, then the chunk ends inside the slot list.
    auto cut = withSlot(withSlot(*good, 0, 0.1), 3, 0.9);
    cut.resize(12 + 10 * 8 + 3);
    EXPECT_NE(plugin->setComponentState(cut), kResultOk);
    for (ParamID id : {0u, 3u}) {
        EXPECT_EQ(slot(*plugin->componentState(), id), slot(*good, id)) << id;
        EXPECT_EQ(plugin->controller()->getParamNormalized(id), slot(*good, id)) << id;
    }
}
