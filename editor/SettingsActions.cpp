// The settings page's commands: store the current settings as the user's defaults, reset them to
// the factory values, open the manual.
#include "editor/Ondrel3Editor.h"

namespace Steinberg {
namespace Vst {

bool Ondrel3Editor::setSettingsAsDefaut()
{
    return false;
}

bool Ondrel3Editor::resetDefaultSettings()
{
    return false;
}

void Ondrel3Editor::openHelpUrl() {}

} // namespace Vst
} // namespace Steinberg
