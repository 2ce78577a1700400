/*
 * Builds a hosted plug-in step by step and takes it down again, with flags that record which steps
 * succeeded, so that a half-built instance can be destroyed too. Sample blocks run from the
 * process overloads through processBlock, which adds the queued changes and the transport's
 * context, to processData, where the plug-in is called between the two observer calls. The
 * processing mode sent with a block comes from the last setup the plug-in accepted, so
 * setupProcessing has to come first. Channel counts are read back from the component and not
 * assumed from what was requested.
 */
#include "host/PluginInstance.h"

#include "host/ByteStream.h"
#include "host/HostMessage.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>

namespace ondrel3::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Takes the first match in the factory's order. The category test passes over controller classes
// listed beside the component, and an entry whose info cannot be read is skipped. When nothing
// matches, cid is left as it was.
bool findEffectClass(IPluginFactory* factory, TUID cid)
{
    for (int32 i = 0; i < factory->countClasses(); ++i) {
        PClassInfo info {};
        if (factory->getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, kVstAudioEffectClass) == 0) {
            std::memcpy(cid, info.cid, sizeof(TUID));
            return true;
        }
    }
    return false;
}

template <class I>
IPtr<I> createObject(IPluginFactory* factory, const TUID cid)
{
    I* object = nullptr;
    TUID classId;
    std::memcpy(classId, cid, sizeof(TUID));
    TUID iid;
    std::memcpy(iid, I::iid, sizeof(TUID));
    if (factory->createInstance(classId, iid, reinterpret_cast<void**>(&object)) != kResultOk)
        return nullptr;
    // createInstance hands over an object whose reference is already counted for the caller. owned
    // takes that one over; a plain IPtr would add a second and the object would never be freed.
    return owned(object);
}

// Looks at audio bus 0 only and gives 0 when there is none, so an instrument without audio input
// counts zero input channels.
int32 channelsOf(IComponent* component, BusDirection direction)
{
    BusInfo info {};
    if (component->getBusCount(kAudio, direction) < 1 || component->getBusInfo(kAudio, direction, 0, info) != kResultOk)
        return 0;
    return info.channelCount;
}

} // namespace

// The run loop is declared before the context and the frame and so exists when they are built from
// it. A shared loop gains a reference here, while a new one is taken over with the reference it
// was born with. pointsPerParameter sizes the input queues only; the output queues keep their
// default capacity.
PluginInstance::PluginInstance(const HostOptions& options)
    : runLoop_(options.sharedRunLoop ? IPtr<RunLoop>(options.sharedRunLoop) : owned(new RunLoop)),
      context_(owned(new HostContext(options.hostName, options.runLoopInContext ? runLoop_.get() : nullptr))),
      plugFrame_(owned(new PlugFrame(runLoop_))),
      handler_(owned(new ComponentHandlerRecorder)),
      inputChanges_(128, options.pointsPerParameter)
{}

std::unique_ptr<PluginInstance> PluginInstance::create(BundleModule& module, std::string& error,
                                                       const HostOptions& options)
{
    std::unique_ptr<PluginInstance> instance(new PluginInstance(options));
    // On failure the unique_ptr destroys the partly built instance, and the destructor undoes just
    // the steps that were reached.
    if (!instance->build(module, options, error))
        return nullptr;
    return instance;
}

bool PluginInstance::build(BundleModule& module, const HostOptions& options, std::string& error)
{
    IPluginFactory* factory = module.factory();
    TUID cid {};
    if (!findEffectClass(factory, cid)) {
        error = "the factory offers no audio effect class";
        return false;
    }
    component_ = createObject<IComponent>(factory, cid);
    if (!component_) {
        error = "the factory could not create the component";
        return false;
    }
    if (component_->initialize(context_) != kResultOk) {
        error = "the component refused to initialise";
        return false;
    }
    // Set only after initialize succeeded, because the destructor calls terminate on the strength
    // of this flag.
    componentInitialized_ = true;
    processor_ = FUnknownPtr<IAudioProcessor>(component_);
    if (!processor_) {
        error = "the component is no audio processor";
        return false;
    }

    // A component that is its own controller is used as it is; otherwise the controller class it names.
    controller_ = FUnknownPtr<IEditController>(component_);
    // For a component that is its own controller this block is skipped and controllerInitialized_
    // stays false, so the one object is neither initialised nor terminated twice.
    if (!controller_) {
        TUID controllerId {};
        if (component_->getControllerClassId(controllerId) == kResultOk)
            controller_ = createObject<IEditController>(factory, controllerId);
        // Catches both a component that names no controller class and a factory that cannot create
        // the one named.
        if (!controller_) {
            error = "the controller could not be created";
            return false;
        }
        if (controller_->initialize(context_) != kResultOk) {
            error = "the controller refused to initialise";
            return false;
        }
        controllerInitialized_ = true;
    }
    controller_->setComponentHandler(handler_);
    connect();

    // A host hands the controller whatever the component saved; a component without state gives nothing.
    if (auto state = options.handStateToController ? componentState() : std::nullopt) {
        IPtr<ByteStream> stream = owned(new ByteStream(*state));
        controller_->setComponentState(stream);
    }
    refreshChannelCounts();
    return true;
}

// The proxies cross over: toController_ wraps the controller's point but is handed to the
// component, so what the component sends is logged as a processor message. toComponent_ does the
// same the other way round.
void PluginInstance::connect()
{
    FUnknownPtr<IConnectionPoint> componentPoint(component_);
    FUnknownPtr<IConnectionPoint> controllerPoint(controller_);
    // Nothing is connected when either side lacks a connection point or both sides are one object,
    // which would otherwise be sending messages to itself.
    if (!componentPoint || !controllerPoint || componentPoint.getInterface() == controllerPoint.getInterface())
        return;
    toController_ = owned(new ConnectionProxy(controllerPoint, &processorMessages_));
    toComponent_ = owned(new ConnectionProxy(componentPoint, &controllerMessages_));
    componentPoint->connect(toController_);
    controllerPoint->connect(toComponent_);
}

void PluginInstance::disconnect()
{
    // connect creates both proxies or neither, so this test also guarantees that the two points
    // queried below exist.
    if (!toController_)
        return;
    FUnknownPtr<IConnectionPoint> componentPoint(component_);
    FUnknownPtr<IConnectionPoint> controllerPoint(controller_);
    componentPoint->disconnect(toController_);
    controllerPoint->disconnect(toComponent_);
    toController_->cut();
    toComponent_->cut();
    toController_ = nullptr;
    toComponent_ = nullptr;
}

// Undoes the build from the outside in: processing stops before deactivation, the two sides are
// disconnected while both are still initialised, and the controller terminates before the
// component.
PluginInstance::~PluginInstance()
{
    if (processing_)
        setProcessing(false);
    if (active_)
        setActive(false);
    if (component_ && controller_)
        disconnect();
    if (controller_)
        controller_->setComponentHandler(nullptr);
    if (controllerInitialized_)
        controller_->terminate();
    if (componentInitialized_)
        component_->terminate();
    // The plug-in's objects are let go while the run loop, context and handler they were given
    // still exist, since those members are destroyed only after this body.
    controller_ = nullptr;
    processor_ = nullptr;
    component_ = nullptr;
}

void PluginInstance::refreshChannelCounts()
{
    inputChannels_ = channelsOf(component_, kInput);
    outputChannels_ = channelsOf(component_, kOutput);
}

tresult PluginInstance::setBusArrangements(SpeakerArrangement input, SpeakerArrangement output)
{
    tresult result = processor_->setBusArrangements(&input, 1, &output, 1);
    // Read again even after a refusal: a plug-in that is asked for stereo but keeps a mono bus
    // leaves the count at 1.
    refreshChannelCounts();
    return result;
}

tresult PluginInstance::setupProcessing(double sampleRate, int32_t maxBlock, int32_t sampleSize, int32_t mode)
{
    ProcessSetup setup {mode, sampleSize, maxBlock, sampleRate};
    tresult result = processor_->setupProcessing(setup);
    // A refused setup changes nothing here, so sampleRate() and maxBlock() go on reporting the
    // last accepted one.
    if (result == kResultOk) {
        setup_ = setup;
        transport_.setSampleRate(sampleRate);
    }
    return result;
}

tresult PluginInstance::setActive(bool active)
{
    // The buses are switched on while the component is still inactive. Their results are ignored,
    // as a plug-in without an input bus may refuse the first call.
    if (active) {
        component_->activateBus(kAudio, kInput, 0, true);
        component_->activateBus(kAudio, kOutput, 0, true);
    }
    tresult result = component_->setActive(active);
    if (result == kResultOk)
        active_ = active;
    return result;
}

tresult PluginInstance::setProcessing(bool processing)
{
    tresult result = processor_->setProcessing(processing);
    // Many processors answer kNotImplemented here; hosts go on either way.
    processing_ = processing;
    return result;
}

// A failure returns at once and leaves the earlier steps in force; the destructor takes them back.
tresult PluginInstance::start(double sampleRate, int32_t maxBlock, int32_t sampleSize)
{
    if (tresult result = setupProcessing(sampleRate, maxBlock, sampleSize); result != kResultOk)
        return result;
    if (tresult result = setActive(true); result != kResultOk)
        return result;
    tresult result = setProcessing(true);
    return result == kNotImplemented ? kResultOk : result;
}

template <typename Sample>
tresult PluginInstance::processBlock(Sample* const* inputs, Sample* const* outputs, int32_t frames)
{
    AudioBusBuffers input {};
    AudioBusBuffers output {};
    input.numChannels = inputChannels_;
    output.numChannels = outputChannels_;
    // Chosen at compile time because the 32-bit and 64-bit buffer pointers have different types,
    // and the branch for the other sample type would not compile.
    if constexpr (sizeof(Sample) == sizeof(float)) {
        input.channelBuffers32 = const_cast<Sample**>(inputs);
        output.channelBuffers32 = const_cast<Sample**>(outputs);
    } else {
        input.channelBuffers64 = const_cast<Sample**>(inputs);
        output.channelBuffers64 = const_cast<Sample**>(outputs);
    }
    ProcessData data {};
    data.processMode = setup_.processMode;
    data.symbolicSampleSize = sizeof(Sample) == sizeof(float) ? kSample32 : kSample64;
    data.numSamples = frames;
    // A null channel array means no bus at all, not a bus with null buffers.
    data.numInputs = inputs ? 1 : 0;
    data.numOutputs = outputs ? 1 : 0;
    data.inputs = inputs ? &input : nullptr;
    data.outputs = outputs ? &output : nullptr;
    data.inputParameterChanges = &inputChanges_;
    outputChanges_.clear();
    data.outputParameterChanges = &outputChanges_;
    data.processContext = sendsContext_ ? transport_.contextForBlock() : nullptr;

    tresult result = processData(data);
    // output started zeroed, so a plug-in that sets no flags yields 0.
    outputSilenceFlags_ = output.silenceFlags;
    // Cleared whatever the result, so that a change is delivered with one block only.
    inputChanges_.clear();
    transport_.advance(frames);
    return result;
}

// Marks the block as kSample32, so the accepted setup must have used that size; the double
// overload needs kSample64.
tresult PluginInstance::process(float* const* inputs, float* const* outputs, int32_t frames)
{
    return processBlock(inputs, outputs, frames);
}

tresult PluginInstance::process(double* const* inputs, double* const* outputs, int32_t frames)
{
    return processBlock(inputs, outputs, frames);
}

// The observer brackets the plug-in's call alone, which keeps the harness's own work in
// processBlock out of what it measures.
tresult PluginInstance::processData(ProcessData& data)
{
    if (observer_)
        observer_->beforeProcess();
    tresult result = processor_->process(data);
    if (observer_)
        observer_->afterProcess();
    return result;
}

// Notifies the component directly and not through toComponent_. The answer is kNoInterface when
// the component has no connection point.
tresult PluginInstance::sendToComponent(const char* messageId, const char* attribute, const void* data, uint32_t size)
{
    IPtr<HostMessage> message = owned(new HostMessage());
    message->setMessageID(messageId);
    message->getAttributes()->setBinary(attribute, data, size);
    FUnknownPtr<IConnectionPoint> point(component_);
    return point ? point->notify(message) : kNoInterface;
}

// A component that answers kResultOk but writes nothing gives an empty vector, which is different
// from nullopt.
std::optional<std::vector<uint8_t>> PluginInstance::componentState()
{
    IPtr<ByteStream> stream = owned(new ByteStream);
    if (component_->getState(stream) != kResultOk)
        return std::nullopt;
    return stream->bytes();
}

tresult PluginInstance::setComponentState(const std::vector<uint8_t>& bytes)
{
    IPtr<ByteStream> forComponent = owned(new ByteStream(bytes));
    tresult result = component_->setState(forComponent);
    // The controller follows only if the component accepted the bytes. It gets a stream of its
    // own, since the first one has already been read from; its answer is not reported.
    if (result == kResultOk) {
        IPtr<ByteStream> forController = owned(new ByteStream(bytes));
        controller_->setComponentState(forController);
    }
    return result;
}

std::optional<std::vector<uint8_t>> PluginInstance::controllerState()
{
    IPtr<ByteStream> stream = owned(new ByteStream);
    if (controller_->getState(stream) != kResultOk)
        return std::nullopt;
    return stream->bytes();
}

tresult PluginInstance::setControllerState(const std::vector<uint8_t>& bytes)
{
    IPtr<ByteStream> stream = owned(new ByteStream(bytes));
    return controller_->setState(stream);
}

// Entries the controller fails to describe are left out, so positions can shift: if index 1 of 3
// fails, the second result is index 2. Identify a parameter by its id, not its position.
std::vector<ParameterInfo> PluginInstance::parameters() const
{
    std::vector<ParameterInfo> infos;
    for (int32 i = 0; i < controller_->getParameterCount(); ++i) {
        ParameterInfo info {};
        if (controller_->getParameterInfo(i, info) == kResultOk)
            infos.push_back(info);
    }
    return infos;
}

} // namespace ondrel3::host
