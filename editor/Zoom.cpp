// The editor's size: any width from 300 to 1200 at the 600 x 430 layout's aspect, drawn by zooming
// the whole frame. The view-size setting asks the host (resizeView); the host's answer (onSize)
// applies it, and the controller remembers what was applied for the next editor and the project.
#include "editor/Ondrel3Editor.h"

#include "shell/EditorSize.h"
#include "shell/HostDetection.h"
#include "widgets/DropDown2.h"

#include <algorithm>
#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {
using Ondrel3EditorSize::kMaxWidth;
using Ondrel3EditorSize::kMinWidth;
constexpr double kAspect = 600.0 / 430.0;

struct Preset
{
    int32 width;
    int32 height;
};
// Hidden setting 0 picks one by trunc(4 x value), at most 3: "100%", "150%", "200%", "75%".
constexpr Preset kPresets[] = {{600, 430}, {900, 645}, {1200, 860}, {450, 322}};

// The height of the layout at a width, as the frame draws it.
int32 heightFor(int32 width) { return static_cast<int32>(std::floor(430.0 * width / 600.0 + 1e-6)); }
} // namespace

void Ondrel3Editor::processChangeResize()
{
    resizePending = false;
    resize(wrapper.getHiddenParameter(HiddenParameters::kViewSize));
    showSizeInEffect();
}

void Ondrel3Editor::resize(double value)
{
    if (!frame || !(value >= 0.0 && value <= 1.0))
        return;
    const Preset preset = kPresets[std::min(static_cast<int32>(value * 4.0), 3)];
    ViewRect wanted(0, 0, preset.width, preset.height);
    // The host answers with onSize, at once or later; a host that refuses leaves the size as it is.
    if (plugFrame)
        plugFrame->resizeView(this, &wanted);
}

void Ondrel3Editor::showSizeInEffect()
{
    auto* selector = dynamic_cast<DropDown2*>(hiddenControls[HiddenParameters::kViewSize]);
    if (!selector)
        return;
    // The preset nearest to the width the editor has now (a host may have resized it freely).
    const double width = frame ? frame->getZoom() * baseSize.getWidth() : baseSize.getWidth();
    int32 nearest = 0;
    for (int32 i = 1; i < 4; ++i)
        if (std::abs(kPresets[i].width - width) < std::abs(kPresets[nearest].width - width))
            nearest = i;
    selector->setValue(static_cast<float>(nearest / 3.0));
}

tresult PLUGIN_API Ondrel3Editor::canResize() { return kResultTrue; }

tresult PLUGIN_API Ondrel3Editor::checkSizeConstraint(ViewRect* rect)
{
    if (!rect)
        return kInvalidArgument;
    const int32 proposed = rect->getWidth();
    const int32 width = std::clamp(proposed, kMinWidth, kMaxWidth);
    const double height = std::clamp(proposed / kAspect, 215.0, 860.0);
    rect->right = rect->left + width;
    rect->bottom = static_cast<int32>(rect->top + height);
    return kResultTrue;
}

tresult PLUGIN_API Ondrel3Editor::onSize(ViewRect* newSize)
{
    if (!frame)
        return VSTGUIEditor::onSize(newSize);
    if (!newSize)
        return kInvalidArgument;
    const int32 width = std::clamp(newSize->getWidth(), kMinWidth, kMaxWidth);
    // Only what is applied is remembered: the width sets the zoom, the height follows the layout.
    ViewRect applied(newSize->left, newSize->top, newSize->left + width, newSize->top + heightFor(width));
    if (width != static_cast<int32>(std::lround(frame->getZoom() * baseSize.getWidth())))
        frame->setZoom(width / baseSize.getWidth());
    wrapper.setEditorRect(ViewRect(0, 0, width, applied.getHeight()));
    showSizeInEffect();
    return CPluginView::onSize(&applied);
}

tresult PLUGIN_API Ondrel3Editor::getSize(ViewRect* size)
{
    if (!size)
        return kInvalidArgument;
    if (Ondrel3Host::isRenoise(wrapper.getHostName())) {
        *size = wrapper.getEditorRect();
        return kResultTrue;
    }
    return VSTGUIEditor::getSize(size);
}

} // namespace Vst
} // namespace Steinberg
