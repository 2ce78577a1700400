#pragma once
// One plug-in instance hosted as a DAW hosts it: component and controller created through the factory, both
// initialised with the host context, connected through proxies, the controller given the component state; then
// processing set up, activated, and blocks processed with the harness's parameter queues and transport.
// The BundleModule must outlive its instances. Everything except process runs on the caller's (main) thread.

#include "host/BundleModule.h"
#include "host/ComponentHandlerRecorder.h"
#include "host/ConnectionProxy.h"
#include "host/HostContext.h"
#include "host/MessageLog.h"
#include "host/ParameterChanges.h"
#include "host/PlugFrame.h"
#include "host/ProcessObserver.h"
#include "host/RunLoop.h"
#include "host/Transport.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ondrel3::host {

struct HostOptions
{
    std::u16string hostName = u"Ondrel3 Host";
    // Many hosts offer IRunLoop only through the editor's frame; false leaves it out of the host context.
    bool runLoopInContext = true;
    // A host has one main loop for all its plug-ins: instances given the same loop share it. Null: the
    // instance gets a loop of its own.
    RunLoop* sharedRunLoop = nullptr;
    // Hosts hand the controller the component's state right after connecting them; false skips that, to see the
    // controller as its initialize left it.
    bool handStateToController = true;
    // Automation points each parameter's queue takes per block (a dense ramp over a long block needs many).
    int32_t pointsPerParameter = 64;
};

class PluginInstance
{
public:
    // The first audio-effect class of the factory. Null and a one-line reason in `error` on failure.
    static std::unique_ptr<PluginInstance> create(BundleModule& module, std::string& error,
                                                  const HostOptions& options = {});
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    Steinberg::Vst::IComponent* component() const { return component_; }
    Steinberg::Vst::IAudioProcessor* processor() const { return processor_; }
    Steinberg::Vst::IEditController* controller() const { return controller_; }

    RunLoop& runLoop() { return *runLoop_; }
    PlugFrame& plugFrame() { return *plugFrame_; }
    ComponentHandlerRecorder& componentHandler() { return *handler_; }
    MessageLog& processorMessages() { return processorMessages_; }   // processor -> controller
    MessageLog& controllerMessages() { return controllerMessages_; } // controller -> processor
    ParameterChanges& inputChanges() { return inputChanges_; }       // delivered with the next block
    Transport& transport() { return transport_; }

    // Bus negotiation; on success the harness's channel counts follow the new arrangement.
    Steinberg::tresult setBusArrangements(Steinberg::Vst::SpeakerArrangement input,
                                          Steinberg::Vst::SpeakerArrangement output);
    int32_t inputChannels() const { return inputChannels_; }
    int32_t outputChannels() const { return outputChannels_; }

    Steinberg::tresult setupProcessing(double sampleRate, int32_t maxBlock,
                                       int32_t sampleSize = Steinberg::Vst::kSample32,
                                       int32_t mode = Steinberg::Vst::kRealtime);
    Steinberg::tresult setActive(bool active);
    Steinberg::tresult setProcessing(bool processing);
    // setupProcessing, setActive(true), setProcessing(true); the first failing result, else kResultOk.
    Steinberg::tresult start(double sampleRate, int32_t maxBlock, int32_t sampleSize = Steinberg::Vst::kSample32);
    double sampleRate() const { return setup_.sampleRate; }
    int32_t maxBlock() const { return setup_.maxSamplesPerBlock; }

    // One block through the first buses. `inputs` and `outputs` hold inputChannels() and outputChannels()
    // channel pointers and may point to the same memory. The queued parameter changes go with the block and are
    // cleared; the transport advances by `frames`.
    Steinberg::tresult process(float* const* inputs, float* const* outputs, int32_t frames);
    Steinberg::tresult process(double* const* inputs, double* const* outputs, int32_t frames);
    // The silence flags the plug-in set on the output bus in the last process().
    uint64_t outputSilenceFlags() const { return outputSilenceFlags_; }
    // A block exactly as the caller built it (no changes, context or transport added).
    Steinberg::tresult processData(Steinberg::Vst::ProcessData& data);
    // A message to the component with one binary attribute, as the controller forwards the editor's edits.
    Steinberg::tresult sendToComponent(const char* messageId, const char* attribute, const void* data, uint32_t size);
    void setProcessObserver(ProcessObserver* observer) { observer_ = observer; }
    // False: blocks go without a ProcessContext, as from a host that has no transport.
    void setSendsProcessContext(bool sends) { sendsContext_ = sends; }

    // The state chunks as a host stores them; none when the plug-in does not answer kResultOk.
    std::optional<std::vector<uint8_t>> componentState();
    Steinberg::tresult setComponentState(const std::vector<uint8_t>& bytes);
    std::optional<std::vector<uint8_t>> controllerState();
    Steinberg::tresult setControllerState(const std::vector<uint8_t>& bytes);

    std::vector<Steinberg::Vst::ParameterInfo> parameters() const;
    // Fires the run loop's timers that fall due in the next `milliseconds`.
    int advanceTime(uint64_t milliseconds) { return runLoop_->advance(milliseconds); }

private:
    explicit PluginInstance(const HostOptions& options);
    bool build(BundleModule& module, const HostOptions& options, std::string& error);
    void connect();
    void disconnect();
    void refreshChannelCounts();
    template <typename Sample>
    Steinberg::tresult processBlock(Sample* const* inputs, Sample* const* outputs, int32_t frames);

    Steinberg::IPtr<RunLoop> runLoop_;
    Steinberg::IPtr<HostContext> context_;
    Steinberg::IPtr<PlugFrame> plugFrame_;
    Steinberg::IPtr<ComponentHandlerRecorder> handler_;
    MessageLog processorMessages_;
    MessageLog controllerMessages_;
    Steinberg::IPtr<ConnectionProxy> toController_; // given to the component
    Steinberg::IPtr<ConnectionProxy> toComponent_;  // given to the controller

    Steinberg::IPtr<Steinberg::Vst::IComponent> component_;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor_;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller_;
    bool componentInitialized_ = false;
    bool controllerInitialized_ = false;
    bool active_ = false;
    bool processing_ = false;

    Steinberg::Vst::ProcessSetup setup_ {Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 0, 0.0};
    int32_t inputChannels_ = 0;
    int32_t outputChannels_ = 0;
    ParameterChanges inputChanges_;
    ParameterChanges outputChanges_;
    Transport transport_;
    ProcessObserver* observer_ = nullptr;
    bool sendsContext_ = true;
    uint64_t outputSilenceFlags_ = 0;
};

} // namespace ondrel3::host
