#pragma once
// The editor's text faces. The panel is laid out for Tahoma; where it is not installed (it rarely
// is on Linux) a narrow face of the same kind stands in, so read-outs such as "2000.000 ms" fit
// their 86-pixel boxes.
#include "gui/cfontdesc.h"

#include <string>

namespace EditorFont {

inline constexpr const char* kDesignFamily = "Tahoma";
inline constexpr const char* kNarrowFallback = "DejaVu Sans Condensed";

// "Tahoma" when fontconfig has it, else the narrow fallback.
const std::string& family();
// The shared text style of the panel: 12 px bold. Lives as long as the module.
VSTGUI::CFontDesc* panelFont();
// The sequencer page's labels: 11 px regular.
VSTGUI::CFontDesc* labelFont();
// The sequencer page's selectors: 14.17 px regular.
VSTGUI::CFontDesc* selectorFont();
// The settings page's title (22 px bold) and headings (20 px regular).
VSTGUI::CFontDesc* titleFont();
VSTGUI::CFontDesc* headingFont();
// Frees the shared fonts (at module exit).
void release();

} // namespace EditorFont
