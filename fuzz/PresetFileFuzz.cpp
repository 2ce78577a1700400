// A file dropped on the editor as a preset: read as the editor reads it, and what it accepts loaded
// into processor and controller as a drop loads it.
#include "FuzzHost.h"

#include "host/ByteStream.h"
#include "host/HostMessage.h"
#include "shell/PresetFileReader.h"

#include "pluginterfaces/vst/ivstmessage.h"

using namespace ondrel3;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ondrel3Presets::PresetChunks chunks;
    if (Ondrel3Presets::parsePreset(data, size, chunks) != Ondrel3Presets::ReadResult::Ok)
        return 0;
    if (chunks.component.empty() || chunks.component.size() > size)
        fuzz::fail("a component chunk outside the file");
    auto& fuzzHost = fuzz::FuzzHost::get();
    auto& plugin = fuzzHost.plugin();
    auto forController = Steinberg::owned(new host::ByteStream(chunks.component));
    if (plugin.controller()->setComponentState(forController) == Steinberg::kResultOk) {
        auto message = Steinberg::owned(new host::HostMessage());
        message->setMessageID("LoadPreset");
        message->getAttributes()->setBinary("LoadPreset", chunks.component.data(),
                                            Steinberg::uint32(chunks.component.size()));
        Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint>(plugin.component())->notify(message);
        if (!chunks.controller.empty())
            plugin.setControllerState(chunks.controller);
        fuzzHost.renderAndCheck("a dropped preset");
        fuzzHost.checkAgreement("a dropped preset");
    }
    fuzzHost.restoreAndCheck("a dropped preset");
    return 0;
}
