// The pattern menu: a right press over the sequencer band opens it at the pointer; a row rewrites
// the shown lane's 32 steps (or clears, copies, pastes).
#include "editor/Ondrel3Editor.h"
#include "editor/PatternOperations.h"
#include "shell/ParameterTable.h"

#include "widgets/Menu.h"
#include "widgets/StepSlider.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {
constexpr double kMenuWidth = 100;
constexpr double kMenuHeight = 208;
constexpr double kBandTop = 10; // a right press strictly between these heights opens the menu
constexpr double kBandBottom = 158;
constexpr ParamID kFirstStepId = Ondrel3Parameters::kFirstStepId;
} // namespace

CMouseEventResult Ondrel3Editor::onMouseDown(CFrame*, const CPoint& where, const CButtonState& buttons)
{
    if (!editorOpen)
        return kMouseEventHandled;
    // The second press of a double click on a menu row must not also land on the bar beneath.
    const bool swallow = menuJustChose && buttons.isDoubleClick();
    menuJustChose = false;
    if (swallow)
        return kMouseEventHandled;
    if (buttons.isLeftButton() && patternMenu && patternMenu->isVisible() && !patternMenu->hitTest(where))
        patternMenu->setVisible(false);
    if (buttons.isRightButton() && where.y > kBandTop && where.y < kBandBottom && !settingsShown())
        openPatternMenu(where);
    return kMouseEventNotHandled;
}

void Ondrel3Editor::openPatternMenu(const CPoint& where)
{
    // Always inside the 600-pixel panel: flip to the left of the pointer near the right edge.
    const double left = where.x + kMenuWidth > baseSize.getWidth() ? where.x - kMenuWidth : where.x;
    const CRect place(left, where.y, left + kMenuWidth, where.y + kMenuHeight);
    if (!patternMenu) {
        patternMenu = new Menu(place, [this](Menu* menu) { processContextMenu(menu); });
        patternMenu->name = "StepSeq";
        for (const char* entry : PatternOperations::kEntryNames)
            patternMenu->addItem(entry);
        patternMenu->textColor = CColor(220, 220, 220, 255);
        frame->addView(patternMenu);
        return;
    }
    patternMenu->setVisible(false);
    patternMenu->setViewSize(place);
    patternMenu->setVisible(true);
}

void Ondrel3Editor::processContextMenu(Menu* menu)
{
    if (!menu)
        return;
    PatternOperations::Pattern shown {};
    for (int32 i = 0; i < kNumSteps; ++i)
        shown[static_cast<size_t>(i)] =
            stepSliders[static_cast<size_t>(i)] ? stepSliders[static_cast<size_t>(i)]->getValue() : 0.0;
    PatternOperations::Pattern values {};
    const int32 entry = menu->hoverIndex;
    if (PatternOperations::compute(entry, shown, values)) {
        sendPattern(values);
    } else if (entry == PatternOperations::Clear) {
        clearAutomation();
    } else if (entry == PatternOperations::Copy) {
        clipboard = shown;
        clipboardEmpty = false;
    } else if (entry == PatternOperations::Paste && !clipboardEmpty) {
        sendPattern(clipboard);
    }
    menu->setVisible(false);
    menuJustChose = true;
}

void Ondrel3Editor::sendPattern(const PatternOperations::Pattern& values)
{
    // All 32 steps for the lane on show, then the engine's signal for a full update.
    const int32 lane = selectedTrack();
    for (int32 i = 0; i < kNumSteps; ++i)
        sendStepValue(lane, i, values[static_cast<size_t>(i)]);
    wrapper.automate(kFirstStepId, 1.0);
}

} // namespace Vst
} // namespace Steinberg
