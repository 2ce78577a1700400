/*
 * Loads the bundle afresh for each test and builds plug-in instances from that module, either bare
 * or already started. A creation that fails is recorded as a test failure and yields null, so
 * callers check the pointer before using it.
 */
#include "BundleFixture.h"

namespace ondrel3::test {

void BundleTest::SetUp()
{
    std::string error;
    module = host::BundleModule::load(ONDREL3_BUNDLE, error);
    ASSERT_TRUE(module) << error;
}

std::unique_ptr<host::PluginInstance> BundleTest::instantiate(const host::HostOptions& options)
{
    std::string error;
    auto plugin = host::PluginInstance::create(*module, error, options);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

std::unique_ptr<host::PluginInstance> BundleTest::started(double rate, int32_t maxBlock, int32_t sampleSize,
                                                          const host::HostOptions& options)
{
    auto plugin = instantiate(options);
    if (plugin) {
        // A refused start is only recorded as a failure; the instance is still returned.
        EXPECT_EQ(plugin->start(rate, maxBlock, sampleSize), Steinberg::kResultOk);
    }
    return plugin;
}

size_t measureEchoDelay(host::PluginInstance& plugin, double rate, size_t block, double longestSeconds)
{
    const auto preRoll = static_cast<size_t>(rate); // one second for the smoothers to settle
    const auto window = static_cast<size_t>(rate * longestSeconds);
    auto input = impulse<float>(2, preRoll + window, preRoll);
    auto output = render(plugin, input, block);
    // The search begins 5 ms after the impulse so that the dry sample cannot win: at 44100 Hz that
    // is frame 44100 + 220.
    const size_t pastDry = preRoll + static_cast<size_t>(rate * 0.005);
    return peakIndex(output[0], pastDry, output[0].size()) - preRoll;
}

} // namespace ondrel3::test
