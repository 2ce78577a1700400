// A preset file dragged onto the panel from a file manager loads at once, into the controller and
// the processor alike. Any file is tried; only a preset of this plug-in loads.
#include "editor/Ondrel3Editor.h"

#include "shell/Ondrel3Controller.h"
#include "shell/PresetFileReader.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

DragOperation Ondrel3Editor::onDragEnter(DragEventData) { return DragOperation::Copy; }

DragOperation Ondrel3Editor::onDragMove(DragEventData) { return DragOperation::Move; }

void Ondrel3Editor::onDragLeave(DragEventData) {}

bool Ondrel3Editor::onDrop(DragEventData data)
{
    if (!data.drag)
        return false;
    // Several files load in order; the last one that loads wins. The answer tells the file manager
    // whether anything was taken.
    bool loaded = false;
    for (uint32_t i = 0; i < data.drag->getCount(); ++i) {
        const void* bytes = nullptr;
        IDataPackage::Type type = IDataPackage::kError;
        const uint32_t size = data.drag->getData(i, bytes, type);
        if (type == IDataPackage::kFilePath && bytes && size > 0)
            loaded = loadFromDropFile(std::string(static_cast<const char*>(bytes), size)) || loaded;
    }
    return loaded;
}

bool Ondrel3Editor::loadFromDropFile(const std::string& path)
{
    Ondrel3Controller* controller = wrapper.getController();
    Ondrel3Presets::PresetChunks chunks;
    if (!controller || path.empty() || Ondrel3Presets::readPresetFile(path, chunks) != Ondrel3Presets::ReadResult::Ok)
        return false;
    return controller->loadPresetChunks(chunks.component, chunks.controller) == kResultOk;
}

} // namespace Vst
} // namespace Steinberg
