// Messages reaching the controller from its peer, several in a row, while its editor is open (drawn
// in memory), so that scope payloads, sequencer records and time bases reach every view they move.
#include "MessageFuzz.h"

#include "editor/Ondrel3Editor.h"
#include "gui/cresourcedescription.h"
#include "gui/offscreen.h"
#include "host/HostContext.h"
#include "shell/Ondrel3Controller.h"

#include "base/source/updatehandler.h"

using namespace ondrel3;

namespace {
struct OpenEditor
{
    OpenEditor()
    {
        VSTGUI::CResourceDescription::setResourceDirectory(std::string(ONDREL3_BUNDLE) + "/Contents/Resources");
        controller->initialize(context);
        view = Steinberg::owned(controller->createView("editor"));
        editor = dynamic_cast<Steinberg::Vst::Ondrel3Editor*>(view.get());
        if (!editor || !editor->openOffscreen())
            fuzz::fail("the editor does not open");
    }
    Steinberg::UpdateHandler* updates {new Steinberg::UpdateHandler()};
    Steinberg::IPtr<host::HostContext> context {Steinberg::owned(new host::HostContext(u"fuzz", nullptr))};
    Steinberg::IPtr<Steinberg::Vst::Ondrel3Controller> controller {
        Steinberg::owned(new Steinberg::Vst::Ondrel3Controller())};
    Steinberg::IPtr<Steinberg::IPlugView> view;
    Steinberg::Vst::Ondrel3Editor* editor {nullptr};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static OpenEditor open;
    fuzz::InputReader input(data, size);
    for (int count = 0; count < 64; ++count) {
        auto message = fuzz::nextMessage(input);
        if (!message)
            break;
        open.controller->notify(message);
    }
    open.editor->idle();
    VSTGUI::renderView(open.editor->getFrame()); // every view drawn as the messages left it
    return 0;
}
