// How values travel between the panel's controls and the controller: a control edit goes out
// through the adapter, a controller change comes back through setParameter, and every idle tick
// rewrites the read-outs and circles whose parameter moved.
#include "editor/Ondrel3Editor.h"
#include "editor/ReadoutText.h"

#include "shell/HelpLauncher.h"
#include "shell/Ondrel3Controller.h"
#include "shell/ParameterTable.h"
#include "widgets/Button.h"
#include "widgets/Knob.h"
#include "widgets/MovingCircle.h"
#include "widgets/Oscilloscope.h"
#include "widgets/SimpleDisplay.h"
#include "widgets/TabContainer.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {
constexpr int32 kFirstStepId = Ondrel3Parameters::kFirstStepId;
constexpr int32 kLastStepId = kFirstStepId + Ondrel3Parameters::kStepParameterCount - 1;
constexpr double kFilterCircleTravel = 42.0;   // pixels the second large circle moves over the filter range
constexpr double kFeedbackCircleTravel = 20.0; // pixels the second middle circle moves over the feedback range

bool isUnit(double value) { return value >= 0.0 && value <= 1.0; }
} // namespace

void Ondrel3Editor::beginEdit(int32_t index)
{
    if (index >= 0)
        wrapper.beginEdit(static_cast<ParamID>(index));
}

void Ondrel3Editor::endEdit(int32_t index)
{
    if (index >= 0)
        wrapper.endEdit(static_cast<ParamID>(index));
}

void Ondrel3Editor::valueChanged(CControl* control)
{
    if (!control)
        return;
    const int32 tag = control->getTag();
    const double value = control->getValue();
    wrapper.setParameterAutomated(static_cast<ParamID>(tag), value);
    if (tag >= kFirstStepId && tag <= kLastStepId)
        onStepEdited(tag - kFirstStepId, value);
    if (tag == 0)
        updateCircles();
    // Recall acts once: pressing it unlit sends 1 and shows off again at once.
    if (control == recallButton && control->getValue() == 1.f)
        recallButton->setValue(0.f);
}

void Ondrel3Editor::setParameter(int32 id, double value)
{
    if (!editorOpen || id < 0 || id >= kNumParameterIds)
        return;
    if (CControl* control = controls[static_cast<size_t>(id)])
        control->setValue(static_cast<float>(value));
    switch (id) {
    case 3: moveCircleB(kMiddleB, kMiddleA, (wrapper.getParameter(3) - 0.5) * kFeedbackCircleTravel); break;
    case 4: moveCircleB(kLargeB, kLargeA, (wrapper.getParameter(4) - 0.5) * kFilterCircleTravel); break;
    case 6: timeDisplayDirty = true; break;
    case 10:
        if (headerContainer)
            headerContainer->selectTab(static_cast<int32_t>(value));
        break;
    case 50: setScopeSpeed(value); break;
    case 52: setKnobSpeed(value); break;
    default: break;
    }
}

void Ondrel3Editor::moveCircleB(Circle circle, Circle reference, double offset)
{
    MovingCircle* moving = circles[circle];
    MovingCircle* anchor = circles[reference];
    if (!moving || !anchor || offset != offset)
        return;
    CRect rect(anchor->getViewSize());
    // Invalidates where the circle was and where it goes, so no ghost stays behind.
    moving->setViewSize(rect.offset(0, offset), true);
    moving->setMoved(true);
}

bool Ondrel3Editor::setHiddenParameter(int32 index, double /*value*/)
{
    if (!editorOpen)
        return false;
    if (index == HiddenParameters::kViewSize)
        resizePending = true;
    return true;
}

void Ondrel3Editor::setScopeSpeed(double value)
{
    if (!isUnit(value))
        return;
    const auto windowLength = static_cast<int32_t>(12.0 + (1.0 - value) * (176.0 - 12.0));
    for (Oscilloscope* scope : scopes)
        if (scope)
            scope->setWindowLength(windowLength);
}

void Ondrel3Editor::setKnobSpeed(double value)
{
    if (!isUnit(value))
        return;
    const auto pixels = static_cast<int32_t>(128.0 + (1.0 - value) * (512.0 - 128.0));
    for (int32 tag = 0; tag < kNumKnobs; ++tag)
        if (auto* knob = dynamic_cast<Knob*>(controls[static_cast<size_t>(tag)]))
            knob->setAccelerator(pixels);
}

void Ondrel3Editor::idle()
{
    if (!editorOpen)
        return;
    if (resizePending)
        processChangeResize();
    // A manual opened from the settings page leaves no finished process behind.
    Ondrel3Help::reapFinished();
    updateReadouts();
    updateCircles();
    for (Circle circle : {kLargeB, kMiddleB}) {
        if (MovingCircle* moved = circles[circle]; moved && moved->isMoved()) {
            moved->invalid();
            moved->setMoved(false);
        }
    }
}

void Ondrel3Editor::updateReadouts()
{
    updateVolumeReadout();
    updateDryWetReadout();
    updateTimeReadout();
    updateFeedbackReadout();
    updateFilterReadout();
}

namespace {
// A read-out is rebuilt only when its value moved, compared in the precision it is kept.
bool moved(const SimpleDisplay* display, double value)
{
    return display && static_cast<float>(value) != display->shownValue;
}

void show(SimpleDisplay* display, const std::string& text, double value)
{
    display->setText(text);
    display->shownValue = static_cast<float>(value);
}
} // namespace

void Ondrel3Editor::updateVolumeReadout()
{
    const double v = wrapper.getParameter(1);
    if (moved(valueDisplays[1], v))
        show(valueDisplays[1], ReadoutText::volume(v), v > 0.0 ? v : 0.0);
}

void Ondrel3Editor::updateDryWetReadout()
{
    const double v = wrapper.getParameter(0);
    if (moved(valueDisplays[0], v))
        show(valueDisplays[0], ReadoutText::dryWet(v), v);
}

void Ondrel3Editor::updateTimeReadout()
{
    SimpleDisplay* display = valueDisplays[2];
    const double t = wrapper.getParameter(2);
    const bool synced = wrapper.getParameter(6) >= 0.5;
    const TimeBase timeBase = currentTimeBase();
    // A free time also reads differently when the host's tempo or rate changed.
    const bool timeBaseMoved =
        !synced && (timeBase.sampleRate != shownTimeBase.sampleRate || timeBase.tempo != shownTimeBase.tempo);
    if (!display || !(moved(display, t) || timeDisplayDirty || timeBaseMoved))
        return;
    show(display, ReadoutText::time(t, synced, timeBase), t);
    shownTimeBase = timeBase;
    timeDisplayDirty = false;
}

void Ondrel3Editor::updateFeedbackReadout()
{
    const double v = wrapper.getParameter(3);
    if (moved(valueDisplays[3], v))
        show(valueDisplays[3], ReadoutText::feedback(v), v);
}

void Ondrel3Editor::updateFilterReadout()
{
    const double v = wrapper.getParameter(4);
    if (moved(valueDisplays[4], v))
        show(valueDisplays[4], ReadoutText::filter(v), v);
}

TimeBase Ondrel3Editor::currentTimeBase() const
{
    const Ondrel3Controller* controller = wrapper.getController();
    return controller ? controller->getTimeBase() : TimeBase {};
}

void Ondrel3Editor::updateCircles()
{
    // Every circle follows its parameter from any source: drags, host automation, preset loads.
    const float dryWet = static_cast<float>(wrapper.getParameter(0));
    const float volume = static_cast<float>(wrapper.getParameter(1));
    const float time = static_cast<float>(wrapper.getParameter(2));
    const std::pair<Circle, float> values[] = {
        {kLargeA, dryWet}, {kLargeB, dryWet}, {kMiddleA, volume}, {kSmall, time}, {kMiddleB, volume}};
    for (const auto& [circle, value] : values)
        if (MovingCircle* view = circles[circle])
            view->setValue(value);
}

} // namespace Vst
} // namespace Steinberg
