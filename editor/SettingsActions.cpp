// The settings page's commands: store the current settings as the user's defaults for new
// instances, reset them to the factory values, open the manual.
#include "editor/Ondrel3Editor.h"

#include "shell/HelpLauncher.h"
#include "shell/PreferencesStore.h"

namespace Steinberg {
namespace Vst {

namespace {
struct FactorySetting
{
    ParamID id;
    double value;
};
// Always-run off, pitch amounts in the middle, slowest scope, follow off, fastest knobs, time-freeze on.
constexpr FactorySetting kFactorySettings[] = {{47, 0.0}, {48, 0.5}, {49, 0.5}, {50, 0.0},
                                               {51, 0.0}, {52, 1.0}, {53, 1.0}};
} // namespace

bool Ondrel3Editor::setSettingsAsDefaut()
{
    Ondrel3Preferences::Values values;
    values.active = 1.0;
    values.size = wrapper.getHiddenParameter(HiddenParameters::kViewSize);
    values.darkmode = wrapper.getHiddenParameter(HiddenParameters::kDarkMode);
    values.alwaysRunSeq = wrapper.getParameter(47);
    values.delayPitchUp = wrapper.getParameter(48);
    values.delayPitchDown = wrapper.getParameter(49);
    values.scopeSpeed = wrapper.getParameter(50);
    values.followSeqPar = wrapper.getParameter(51);
    values.knobSpeed = wrapper.getParameter(52);
    values.timeFreeze = wrapper.getParameter(53);
    const ViewRect remembered = wrapper.getEditorRect();
    values.frameWidth = remembered.getWidth();
    values.frameHeight = remembered.getHeight();
    return Ondrel3Preferences::PreferencesStore().write(values);
}

bool Ondrel3Editor::resetDefaultSettings()
{
    wrapper.setHiddenParameter(HiddenParameters::kViewSize, 0.0);
    wrapper.setHiddenParameter(HiddenParameters::kDarkMode, 0.0);
    // Each reset is a whole edit for the host, so its automation sees begin, value, end.
    for (const FactorySetting& setting : kFactorySettings)
        wrapper.automate(setting.id, setting.value);
    Ondrel3Preferences::Values off;
    off.active = 0.0;
    return Ondrel3Preferences::PreferencesStore().write(off);
}

void Ondrel3Editor::openHelpUrl() { Ondrel3Help::openInBrowser(Ondrel3Help::manualUrl()); }

} // namespace Vst
} // namespace Steinberg
