// A component-state chunk from a project, preset or undo step, as hosts load it: into the
// processor and, whatever it answered, into the controller.
#include "FuzzHost.h"

#include "host/ByteStream.h"

using namespace ondrel3;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& fuzzHost = fuzz::FuzzHost::get();
    auto& plugin = fuzzHost.plugin();
    const std::vector<uint8_t> chunk(data, data + size);
    auto forProcessor = Steinberg::owned(new host::ByteStream(chunk));
    plugin.component()->setState(forProcessor);
    auto forController = Steinberg::owned(new host::ByteStream(chunk));
    plugin.controller()->setComponentState(forController);
    fuzzHost.renderAndCheck("a component state");
    fuzzHost.checkAgreement("a component state");
    fuzzHost.restoreAndCheck("a component state");
    return 0;
}
