#pragma once
// Feeds the control that edits a hidden setting (the view-size selector, tag 0) into the
// controller's store through the adapter.
#include "gui/ccontrol.h"

namespace Steinberg {
namespace Vst {

class PluginWrapper;

class HiddenParamListener : public VSTGUI::IControlListener
{
public:
    explicit HiddenParamListener(PluginWrapper* wrapper) : wrapper(wrapper) {}
    void valueChanged(VSTGUI::CControl* control) override;

private:
    PluginWrapper* wrapper;
};

} // namespace Vst
} // namespace Steinberg
