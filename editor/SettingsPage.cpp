// The settings page: built above the panel, hidden until the header's settings button shows it.
#include "editor/Ondrel3Editor.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

void Ondrel3Editor::createSettingsView()
{
    settingsView = new CViewContainer(CRect(baseSize));
    settingsView->setTransparency(true);
    settingsView->setMouseEnabled(false);
    settingsView->setVisible(false);
    frame->addView(settingsView);
}

void Ondrel3Editor::showSettings()
{
    if (editorOpen && settingsView)
        settingsView->setVisible(true);
}

bool Ondrel3Editor::settingsShown() const
{
    return settingsView && settingsView->isVisible();
}

void Ondrel3Editor::hideSettings()
{
    if (editorOpen && settingsView)
        settingsView->setVisible(false);
}

} // namespace Vst
} // namespace Steinberg
