// A musician's first impression: default settings, an impulse, the first echo on the eighth note.
#include "BundleFixture.h"

using namespace ondrel3;
using namespace ondrel3::test;

namespace {
using EndToEndTest = BundleTest;
}

// The impulse comes 100 ms into the render: right after activation the plug-in's parameter smoothers still rise
// from zero, so a click on the very first frame is barely fed into the delay.
TEST_F(EndToEndTest, ImpulseEchoesAnEighthNoteLaterAtDefaultSettings)
{
    auto plugin = started(44100, 512);
    ASSERT_TRUE(plugin);
    plugin->transport().setPlaying(true);
    const size_t at = 4410;
    auto output = render(*plugin, impulse<float>(2, at + 44100, at), 512);
    for (size_t channel = 0; channel < 2; ++channel) {
        SCOPED_TRACE(channel);
        const size_t echo = peakIndex(output[channel], at + 200, output[channel].size());
        EXPECT_EQ(echo - at, 11025u);
        EXPECT_GT(std::abs(output[channel][echo]), 0.1f);
    }
}
