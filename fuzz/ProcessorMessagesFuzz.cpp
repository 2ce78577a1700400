// Messages reaching the processor from its peer, several in a row, blocks in between.
#include "MessageFuzz.h"

#include "pluginterfaces/vst/ivstmessage.h"

using namespace ondrel3;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& fuzzHost = fuzz::FuzzHost::get();
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> processor(fuzzHost.plugin().component());
    fuzz::InputReader input(data, size);
    // The cap bounds the time one input can take, as each message may be costly.
    for (int count = 0; count < 64; ++count) {
        auto message = fuzz::nextMessage(input);
        if (!message)
            break;
        processor->notify(message);
        // Renders after the 8th, 16th and so on, so messages also arrive between blocks.
        if (count % 8 == 7)
            fuzzHost.renderAndCheck("processor messages");
    }
    fuzzHost.renderAndCheck("processor messages");
    // The instance is shared by all inputs, so the next one must start from the reference state.
    fuzzHost.restoreAndCheck("processor messages");
    return 0;
}
