// The controller's own chunk (editor size and view-size setting), as a project reopens it.
#include "FuzzHost.h"

#include "host/ByteStream.h"

#include "pluginterfaces/gui/iplugview.h"

using namespace ondrel3;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& fuzzHost = fuzz::FuzzHost::get();
    auto& plugin = fuzzHost.plugin();
    if (plugin.setControllerState(std::vector<uint8_t>(data, data + size)) == Steinberg::kResultOk) {
        // What it took must be a size the editor can have, which the next save gives back.
        const auto saved = plugin.controllerState().value_or(std::vector<uint8_t> {});
        int32_t width = 0, height = 0;
        if (saved.size() >= 16) {
            std::memcpy(&width, saved.data() + 8, 4);
            std::memcpy(&height, saved.data() + 12, 4);
        }
        if (width < 300 || width > 1200 || height < 215 || height > 860)
            fuzz::fail("the controller took an editor of " + std::to_string(width) + " x " + std::to_string(height));
        Steinberg::IPtr<Steinberg::IPlugView> view = Steinberg::owned(plugin.controller()->createView("editor"));
        Steinberg::ViewRect size;
        if (!view || view->getSize(&size) != Steinberg::kResultOk)
            fuzz::fail("no editor size after a controller state");
    }
    fuzzHost.renderAndCheck("a controller state");
    fuzzHost.restoreAndCheck("a controller state");
    return 0;
}
