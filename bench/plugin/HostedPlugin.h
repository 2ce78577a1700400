#pragma once
// The built bundle with a host around it, as the plug-in benchmarks run it: loaded through host/, 32-bit buffers
// of stereo noise (or silence) fed block by block, a parameter queue and a process context with the transport
// playing at 120 BPM, 48 kHz; the host's run loop fires the processor's timer between blocks, as a host's main
// thread does beside the audio thread.

#include "engine/ScopeQueue.h"
#include "host/PluginInstance.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

enum class Scene
{
    Default,
    FiveActiveLanes,
    Freeze,
    SilentTail,
    Automation,
};

class HostedPlugin
{
public:
    explicit HostedPlugin(int32_t block);

    // Sets the scene up and plays it until it is steady: smoothers settled, patterns running, a frozen loop at
    // its level, the echoes of a silent input gone.
    void enter(Scene scene);

    // One block as the scene plays it (a silent input, automation points); the timer is left to the caller.
    void process();

    // A host's main thread drains the oscilloscope capture every 10 ms; left alone, the capture fills within a
    // third of a second and the audio thread stops converting samples for it. Due before the capture would hold
    // more than it can, so it never fills.
    bool drainDue() const { return undrained + static_cast<size_t>(block) > kDrainEvery; }
    void drain();

    bool outputSilent() const;

private:
    static constexpr size_t kDrainEvery = ScopeQueue::kMostQueued;

    void render(bool silentInput);
    void run(double seconds, bool silentInput);
    void automate();
    void activateAllLanes();

    int32_t block;
    Scene scene = Scene::Default;
    std::unique_ptr<ondrel3::host::PluginInstance> plugin;
    std::vector<float> inL, inR, outL, outR, zeros;
    size_t position = 0;
    size_t undrained = 0; // frames rendered since the timer last drained the capture
};
