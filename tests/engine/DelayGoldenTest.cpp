/*
 * Feeds a synthetic three-second input through a fresh DelayRig and holds the result against a
 * lossless audio file. sceneInput builds the input and renderScene drives the delay block by block
 * with ping-pong on and stepped feedback automation. The test then either writes the render with
 * store and skips itself, or reads the reference back with load and compares sample by sample.
 * store and load share the file path and the scale, so a change to either needs a regenerated
 * file.
 */
#include "DelayRig.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <string>

// Renders one fixed scene through the whole delay line and compares it with the stored
// render. A change of the sound fails here; after an intended change, regenerate with
//   ONDREL3_REGENERATE_GOLDEN=1 ctest -R DelayGolden
// and commit the new file.
namespace {
const std::string kGoldenFile = std::string(ONDREL3_GOLDEN_DIR) + "/delay-scene.flac";
constexpr double kStoreScale = 0.5; // the output may reach +-2; FLAC holds +-1

// Left gets a click of 0.8 every 11025 samples plus tone bursts, right only the quieter bursts, so
// swapped or mixed channels change the result. Each burst is 50 ms of 330 Hz fading linearly: 25
// ms into a beat the envelope is 1 - 0.025 / 0.05 = 0.5.
Stereo sceneInput(size_t n, double rate)
{
    Stereo in(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double beat = std::fmod(t, 0.25);
        const double burst = beat < 0.05 ? std::sin(2 * M_PI * 330.0 * t) * (1.0 - beat / 0.05) : 0.0;
        in.left[i] = (i % 11025 == 0 ? 0.8 : 0.0) + 0.4 * burst;
        in.right[i] = 0.3 * burst;
    }
    return in;
}

Stereo renderScene()
{
    DelayRig rig;
    StepTrack* feedback = rig.delay->sequencer.getStepTrack(3);
    // Ramps from 0.2 to 0.8 over eight steps and starts again: steps 0, 7 and 8 get 0.2, 0.8 and
    // 0.2.
    for (int k = 0; k < 32; ++k)
        feedback->setStepValue(k, 0.2 + 0.6 * (k % 8) / 7.0);
    feedback->empty = false;
    feedback->automationActive = true;
    rig.delay->setPingPong(true);
    rig.play(0.0);

    const Stereo in = sceneInput(rig.frames(3.0), rig.rate);
    Stereo out(in.size());
    const int block = 256;
    for (size_t pos = 0; pos < in.size(); pos += block) {
        Delay& d = *rig.delay;
        if (pos == rig.frames(0.5)) {
            d.inversePolarity(true);
            d.setPitchActive(true);
        }
        if (pos == rig.frames(1.0))
            d.setTimeF(0.3);
        if (pos == rig.frames(1.5)) {
            d.setSync(false);
            d.setTimeF(0.4);
            d.setTune(0.8);
        }
        if (pos == rig.frames(2.0))
            d.setFreeze(true);
        if (pos == rig.frames(2.5))
            d.stop();
        // The last block is shorter: 132300 frames are 516 blocks of 256 and one of 204.
        const int n = static_cast<int>(std::min<size_t>(block, in.size() - pos));
        double* ins[] = {const_cast<double*>(in.left.data() + pos), const_cast<double*>(in.right.data() + pos)};
        double* outs[] = {out.left.data() + pos, out.right.data() + pos};
        rig.beforeBlock();
        d.process2(ins, outs, n, 2);
    }
    return out;
}

void store(const Stereo& s)
{
    SF_INFO info {};
    info.samplerate = 44100;
    info.channels = 2;
    // One 24-bit step is about 1.2e-7, or 2.4e-7 once load has undone the scale, far below the
    // test's tolerance of 1e-5.
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    SNDFILE* file = sf_open(kGoldenFile.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<double> frames(2 * s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        frames[2 * i] = s.left[i] * kStoreScale;
        frames[2 * i + 1] = s.right[i] * kStoreScale;
    }
    sf_writef_double(file, frames.data(), static_cast<sf_count_t>(s.size()));
    sf_close(file);
}

bool load(Stereo& s)
{
    // libsndfile wants the format field zeroed before it opens a file for reading.
    SF_INFO info {};
    SNDFILE* file = sf_open(kGoldenFile.c_str(), SFM_READ, &info);
    if (!file || info.channels != 2)
        return false;
    std::vector<double> frames(2 * static_cast<size_t>(info.frames));
    sf_readf_double(file, frames.data(), info.frames);
    sf_close(file);
    s = Stereo(static_cast<size_t>(info.frames));
    for (size_t i = 0; i < s.size(); ++i) {
        s.left[i] = frames[2 * i] / kStoreScale;
        s.right[i] = frames[2 * i + 1] / kStoreScale;
    }
    return true;
}

TEST(DelayGolden, FixedSceneSoundsAsStored)
{
    const Stereo rendered = renderScene();
    const char* regenerate = std::getenv("ONDREL3_REGENERATE_GOLDEN");
    if (regenerate && std::string(regenerate) == "1") {
        store(rendered);
        GTEST_SKIP() << "regenerated " << kGoldenFile;
    }
    Stereo stored;
    ASSERT_TRUE(load(stored)) << "no stored render at " << kGoldenFile
                              << "; create it with ONDREL3_REGENERATE_GOLDEN=1";
    ASSERT_EQ(stored.size(), rendered.size());
    // ASSERT ends the test at the first differing sample, so the message tells where the sound
    // begins to diverge.
    for (size_t i = 0; i < rendered.size(); ++i) {
        ASSERT_NEAR(rendered.left[i], stored.left[i], 1e-5) << "left, sample " << i;
        ASSERT_NEAR(rendered.right[i], stored.right[i], 1e-5) << "right, sample " << i;
    }
}
} // namespace
