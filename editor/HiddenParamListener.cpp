/*
 * Passes a changed control's tag and value to the wrapper, doing nothing when either pointer is
 * null.
 */
#include "editor/HiddenParamListener.h"

#include "shell/PluginWrapper.h"

namespace Steinberg {
namespace Vst {

void HiddenParamListener::valueChanged(VSTGUI::CControl* control)
{
    if (control && wrapper)
        wrapper->setHiddenParameter(control->getTag(), control->getValue());
}

} // namespace Vst
} // namespace Steinberg
