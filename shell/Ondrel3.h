#pragma once
// The audio processor component: declares the buses, hands parameter changes, the host transport and
// every audio block to the engine, and on a 10 ms main-thread timer ships the oscilloscope samples and
// sequencer updates to the controller.
#include "engine/Ondrel3FX.h"
#include "sdk/audioeffect.h"
#include "sdk/timer.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <array>
#include <atomic>
#include <memory>

#include "shell/MessageNames.h"

namespace Steinberg {
namespace Vst {

class Ondrel3 : public AudioEffect, public ITimerCallback
{
public:
    Ondrel3();
    ~Ondrel3() override;

    static FUnknown* createInstance(void* context);

    tresult receiveText(const char8* text) override;
    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;
    tresult PLUGIN_API notify(IMessage* message) override;
    tresult PLUGIN_API setActive(TBool state) override;
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                          int32 numOuts) override;
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
    tresult PLUGIN_API process(ProcessData& data) override;
    uint32 PLUGIN_API getProcessContextRequirements() override;
    // How long the echoes ring on after the input stops, for the current settings (kInfiniteTail when the
    // repeats can sustain).
    uint32 PLUGIN_API getTailSamples() override;
    void onTimer(Timer* timer) override;

    void processVstTimeInfo(const ProcessContext* context);
    void updateOscilloscope();
    void updateStepSequencerDisplay(int32 kind);
    void reportTailChange();

    // Ticks since the last block that had outputs (main thread reads, audio thread resets).
    int32 idleTicks() const { return idleTickCounter.load(std::memory_order_relaxed); }
    Ondrel3FX& getEngine() { return *engine; }

    OBJ_METHODS(Ondrel3, AudioEffect)

private:
    // rendering: the block has outputs, so the engine can take points inside it.
    void applyParameterChanges(IParameterChanges* changes, bool rendering);
    void replaceAudioBuses(const TChar* inName, SpeakerArrangement inArr, const TChar* outName,
                           SpeakerArrangement outArr);
    bool sendBinaryMessage(const char* name, const void* data, uint32 size);
    void updateTimeBase();
    void processBlock(ProcessData& data);
    // lane: the sequencer lane a step edit or clear is for, -1 for the selected one.
    bool postToEngine(SequencerCommand::Kind kind, int32 index, double value, int32 lane = -1);

    ParamSequencerData sequencerData;                        // filled from the engine before every sequencer message
    std::array<int8_t, ScopeQueue::kCapacity> scopeBytes {}; // one channel's capture on its way (timer)
    std::unique_ptr<Ondrel3FX> engine;
    Timer* timer = nullptr;
    std::atomic<int32> idleTickCounter {0};
    std::atomic<double> hostTempo {120.0};     // the tempo of the last block (audio thread writes)
    TimeBaseRecord sentTimeBase;               // what the controller was last told (main thread)
    Linux::IRunLoop* contextRunLoop = nullptr; // registered from initialize to terminate
    // Timer: the tail the controller was last told of, and one that has to hold still before it is told.
    int64 reportedTail = 0;
    int64 changedTail = 0;
    int32 ticksTailHeld = 0;
};

} // namespace Vst
} // namespace Steinberg
