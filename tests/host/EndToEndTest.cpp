// A musician's first impression: default settings, an impulse, the first echo on the eighth note.
#include "BundleFixture.h"

using namespace ondrel3;
using namespace ondrel3::test;

namespace {
using EndToEndTest = BundleTest;
}

TEST_F(EndToEndTest, ImpulseEchoesAnEighthNoteLaterAtDefaultSettings)
{
    auto plugin = started(44100, 512);
    ASSERT_TRUE(plugin);
    plugin->transport().setPlaying(true);
    auto output = render(*plugin, impulse<float>(2, 44100, 0), 512);
    for (size_t channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE(channel);
        const size_t echo = peakIndex(output[channel], 200, output[channel].size());
        EXPECT_EQ(echo, 11025u);
        EXPECT_GT(std::abs(output[channel][echo]), 0.01f);
    }
}
