/*
 * Loads the built bundle once per process and drives one plug-in instance block by block with
 * cycled noise or silence. The constructor starts the instance and its transport, enter() sets up
 * a scene and plays it in, and process() then renders single blocks. All of them go through
 * render(), which moves the noise position on and counts the undrained frames. run() drains that
 * count itself, while a caller of process() has to check drainDue() and call drain().
 */
#include "HostedPlugin.h"

#include "host/BundleModule.h"
#include "shell/MessageNames.h"

#include <stdexcept>
#include <string>

namespace {

using ondrel3::host::BundleModule;
using ondrel3::host::PluginInstance;
using Steinberg::Vst::ParamID;

constexpr double kRate = 48000.0;
constexpr size_t kNoiseFrames = 65536; // a multiple of every block size, cycled
constexpr ParamID kFeedback = 3;
constexpr ParamID kVolume = 1;
constexpr ParamID kFreeze = 9;
constexpr int32_t kPointEvery = 16;
constexpr ParamID kSelectedLane = 11;

BundleModule& bundle()
{
    // Loaded on the first call and shared by every HostedPlugin. If the load throws, the static
    // stays uninitialised and the next call tries again.
    static std::unique_ptr<BundleModule> module = [] {
        std::string error;
        auto loaded = BundleModule::load(ONDREL3_BUNDLE, error);
        if (!loaded)
            throw std::runtime_error(error);
        return loaded;
    }();
    return *module;
}

std::vector<float> noise(size_t frames, uint32_t seed)
{
    std::vector<float> samples(frames);
    for (float& sample : samples) {
        // Unsigned arithmetic wraps at 2^32, so a seed gives the same samples on every run.
        seed = seed * 1664525u + 1013904223u;
        // Read as signed, the state spans -2^31 to 2^31 - 1, which scales to -0.5 to 0.5.
        sample = static_cast<float>(static_cast<int32_t>(seed) / 2147483648.0 * 0.5);
    }
    return samples;
}

} // namespace

HostedPlugin::HostedPlugin(int32_t block)
    : block(block),
      inL(noise(kNoiseFrames, 1)),
      inR(noise(kNoiseFrames, 2)),
      outL(size_t(block)),
      outR(size_t(block)),
      zeros(size_t(block))
{
    std::string error;
    ondrel3::host::HostOptions options;
    // The extra one covers a last partial interval: a block of 100 gives 100 / 16 + 1 = 7, for the
    // offsets 0 to 96 that automate() writes.
    options.pointsPerParameter = block / kPointEvery + 1;
    plugin = PluginInstance::create(bundle(), error, options);
    if (!plugin || plugin->start(kRate, block) != Steinberg::kResultOk)
        throw std::runtime_error("the plug-in did not start: " + error);
    plugin->transport().setSampleRate(kRate);
    plugin->transport().setPlaying(true);
}

void HostedPlugin::enter(Scene entered)
{
    scene = entered;
    if (scene == Scene::FiveActiveLanes)
        activateAllLanes();
    if (scene == Scene::Freeze)
        plugin->inputChanges().add(kFreeze, 1.0);
    run(2.0, false);
    if (scene == Scene::SilentTail)
        run(30.0, true); // default feedback: the echoes fall below -120 dB within three seconds
}

void HostedPlugin::process()
{
    if (scene == Scene::Automation)
        automate();
    render(scene == Scene::SilentTail);
}

void HostedPlugin::drain()
{
    plugin->advanceTime(10);
    undrained = 0;
}

bool HostedPlugin::outputSilent() const
{
    for (size_t i = 0; i < outL.size(); ++i)
        if (outL[i] != 0.0f || outR[i] != 0.0f)
            return false;
    return true;
}

void HostedPlugin::render(bool silentInput)
{
    float* in[2] = {silentInput ? zeros.data() : inL.data() + position,
                    silentInput ? zeros.data() : inR.data() + position};
    float* out[2] = {outL.data(), outR.data()};
    plugin->process(in, out, block);
    position = (position + size_t(block)) % kNoiseFrames;
    undrained += size_t(block);
}

void HostedPlugin::run(double seconds, bool silentInput)
{
    // Plays whole blocks until the time is reached: 2 s are 96000 frames, so blocks of 512 give
    // 188 of them.
    for (double frames = 0; frames < seconds * kRate; frames += block) {
        render(silentInput);
        if (drainDue())
            drain();
    }
}

// A point every kPointEvery samples for Feedback and Volume, slow ramps through their ranges.
void HostedPlugin::automate()
{
    for (int32_t offset = 0; offset < block; offset += kPointEvery) {
        // The ramp follows the noise position and starts over with it every 65536 frames. Halfway,
        // Feedback is at 0.5 and Volume at 0.6.
        const double phase = static_cast<double>((position + size_t(offset)) % kNoiseFrames) / kNoiseFrames;
        plugin->inputChanges().add(kFeedback, 0.2 + 0.6 * phase, offset);
        plugin->inputChanges().add(kVolume, 0.9 - 0.6 * phase, offset);
    }
}

// Enters a pattern on every lane as the editor does: select the lane, then one message per step.
void HostedPlugin::activateAllLanes()
{
    for (int lane = 0; lane < 5; ++lane) {
        plugin->inputChanges().add(kSelectedLane, lane / 4.0);
        // The queued lane selection goes in with a processed block, so one is rendered before that
        // lane's step messages.
        render(false);
        for (int step = 0; step < 32; ++step) {
            StepRecord record;
            record.stepIndex = step;
            // 7 and 32 share no factor, so each lane uses all 32 levels from 0.2 to 0.8 once.
            record.stepValue = 0.2 + 0.6 * ((step * 7 + lane) % 32) / 31.0;
            plugin->sendToComponent(Ondrel3Messages::kBinaryMessage, Ondrel3Messages::kSetStepValue, &record,
                                    sizeof(record));
        }
    }
}
