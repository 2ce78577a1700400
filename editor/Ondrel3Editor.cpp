/*
 * Runs the editor's life cycle: builds the frame and its panel, opens it in a host window or in
 * memory, and takes it all down again. Both ways of opening go through buildFrame; close and a
 * failed open go through teardownFrame, which undoes the registrations made there. The editorOpen
 * flag is the shared gate: parameter changes, idle work and scope samples are dropped while it is
 * false. The view pointers are borrowed from the frame, so they hold only between those two calls.
 */
#include "editor/Ondrel3Editor.h"

#include "gui/offscreenframe.h"
#include "shell/Ondrel3Controller.h"
#include "widgets/AutomationPoint.h"
#include "widgets/Button.h"
#include "widgets/DropDown2.h"
#include "widgets/Knob.h"
#include "widgets/MovingCircle.h"
#include "widgets/Oscilloscope.h"
#include "widgets/SimpleDisplay.h"
#include "widgets/TabContainer.h"
#include "widgets/ZarirAdozov.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {
constexpr uint32_t kPopupTimerMs = 100;

// Bounds-checked lookup behind the getters: with five knobs, 0 to 4 reach a slot, while -1 and 5
// give null. A slot whose view was not built is null too, so callers must test the result.
template <typename View, size_t N>
View* entry(const std::array<View*, N>& views, int32 index)
{
    return index >= 0 && index < static_cast<int32>(N) ? views[static_cast<size_t>(index)] : nullptr;
}
} // namespace

// hiddenParamListener takes the address of wrapper, so wrapper must stay declared before it in the
// class: members are built in declaration order.
Ondrel3Editor::Ondrel3Editor(Ondrel3Controller* controller, ViewRect* size)
    : VSTGUIEditor(controller, size), wrapper(controller), hiddenParamListener(&wrapper)
{}

Ondrel3Editor::~Ondrel3Editor()
{
    // A host may release the view without removing it first: nothing may stay registered.
    close();
}

bool Ondrel3Editor::buildFrame()
{
    wrapper.registerEditor(this);
    frame = new CFrame(CRect(baseSize), this);
    frame->enableTooltips(true, 1000);
    frame->setBackgroundColor(CColor(227, 227, 227, 255));
    createMainPanel();
    frame->addView(mainContainer);
    createSettingsView();
    frame->registerMouseObserver(this);
    popupTimer = new CVSTGUITimer(this, kPopupTimerMs, false);
    // A change arriving from here on is still ignored by setParameter, because editorOpen is set
    // only after the frame has opened.
    subscribeToParameters();
    // Speeds hold from the first frame, not only once their parameters next change.
    setScopeSpeed(wrapper.getParameter(50));
    // A stored 0.5 gives the knobs 128 + 0.5 x 384 = 320 pixels; a value outside 0 to 1 leaves
    // their speed as it was.
    setKnobSpeed(wrapper.getParameter(52));
    return true;
}

bool PLUGIN_API Ondrel3Editor::open(void* parent, const PlatformType& platformType)
{
    if (editorOpen)
        return false;
    buildFrame();
    if (!frame->open(parent, platformType)) {
        // Without a window there is nothing to show: say so rather than pretend.
        teardownFrame();
        return false;
    }
    editorOpen = true;
    restoreRememberedSize();
    return true;
}

bool Ondrel3Editor::openOffscreen()
{
    if (editorOpen)
        return false;
    buildFrame();
    OffscreenFrameConfig config;
    config.runLoop = X11::RunLoop::get();
    frame->open(nullptr, PlatformType::kX11EmbedWindowID, &config);
    editorOpen = true;
    if (timer)
        timer->start(); // idle as an attached view does
    return true;
}

void PLUGIN_API Ondrel3Editor::close()
{
    if (!editorOpen)
        return;
    editorOpen = false;
    teardownFrame();
}

// Also runs after a failed open, when editorOpen was never set, so it must not depend on that
// flag.
void Ondrel3Editor::teardownFrame()
{
    if (timer)
        timer->stop();
    if (popupTimer) {
        popupTimer->stop();
        // The member is nulled before the reference is dropped, so nothing reached during the
        // release can use the old pointer.
        std::exchange(popupTimer, nullptr)->forget();
    }
    if (frame) {
        frame->unregisterMouseObserver(this);
        // close() destroys the window and drops our reference: the views go with the frame.
        std::exchange(frame, nullptr)->close();
    }
    unsubscribeFromParameters();
    wrapper.unregisterEditor(this);
    forgetViews();
}

// Only forgets the pointers, since the frame owned the views. The pattern clipboard is left alone,
// so a copied pattern outlasts closing and reopening this editor.
void Ondrel3Editor::forgetViews()
{
    controls.fill(nullptr);
    hiddenControls.fill(nullptr);
    switches.fill(nullptr);
    valueDisplays.fill(nullptr);
    scopes.fill(nullptr);
    automationPoints.fill(nullptr);
    circles.fill(nullptr);
    mainContainer = nullptr;
    headerContainer = nullptr;
    sequencerContainer = nullptr;
    stepChaser = nullptr;
    sliderContainer = nullptr;
    stepSliders.fill(nullptr);
    paramSelector = nullptr;
    speedSelector = nullptr;
    recallButton = nullptr;
    playingStep = -1;
    patternMenu = nullptr;
    menuJustChose = false;
    stepValuePopup = nullptr;
    settingsView = nullptr;
    resizePending = false;
    timeDisplayDirty = false;
}

void Ondrel3Editor::subscribeToParameters()
{
    parameterListener.setEditor(this);
    // Ids without a parameter object are skipped here and in the matching removal loop.
    for (int32 id = 0; id < kNumParameterIds; ++id)
        if (Parameter* parameter = wrapper.getParameterObject(static_cast<ParamID>(id)))
            parameter->addDependent(&parameterListener);
}

void Ondrel3Editor::unsubscribeFromParameters()
{
    for (int32 id = 0; id < kNumParameterIds; ++id)
        if (Parameter* parameter = wrapper.getParameterObject(static_cast<ParamID>(id)))
            parameter->removeDependent(&parameterListener);
    parameterListener.setEditor(nullptr);
}

void Ondrel3Editor::restoreRememberedSize()
{
    ViewRect remembered = wrapper.getEditorRect();
    const double zoom = frame ? frame->getZoom() : 1.0;
    // Only widths are compared, at the current zoom: 600 logical pixels at zoom 1.5 count as 900,
    // and a remembered width of 900 asks the host for nothing.
    if (remembered.getWidth() != static_cast<int32>(std::lround(zoom * baseSize.getWidth())) && plugFrame)
        plugFrame->resizeView(this, &remembered);
}

CMessageResult Ondrel3Editor::notify(CBaseObject* sender, IdStringPtr message)
{
    // The editor's own timer and the pop-up timer send the same message, so either one drives an
    // idle pass; the sender tells them apart below.
    if (message == CVSTGUITimer::kMsgTimer) {
        idle();
        // The pop-up timer is one-shot: it hides the step-value read-out.
        if (popupTimer && sender == popupTimer) {
            if (stepValuePopup)
                stepValuePopup->setVisible(false);
            popupTimer->stop();
        }
    }
    return VSTGUIEditor::notify(sender, message);
}

CMouseEventResult Ondrel3Editor::onMouseMoved(CFrame*, const CPoint&, const CButtonState&)
{
    return kMouseEventNotHandled;
}

CControl* Ondrel3Editor::getControl(int32 id) const { return entry(controls, id); }

SimpleDisplay* Ondrel3Editor::getValueDisplay(int32 knob) const { return entry(valueDisplays, knob); }

MovingCircle* Ondrel3Editor::getCircle(int32 circle) const { return entry(circles, circle); }

Oscilloscope* Ondrel3Editor::getScope(int32 channel) const { return entry(scopes, channel); }

AutomationPoint* Ondrel3Editor::getAutomationPoint(int32 knob) const { return entry(automationPoints, knob); }

DropDown2* Ondrel3Editor::getViewSizeSelector() const
{
    // Null when the slot is empty or holds another kind of control.
    return dynamic_cast<DropDown2*>(hiddenControls[HiddenParameters::kViewSize]);
}

StepSlider* Ondrel3Editor::getStepSlider(int32 step) const { return entry(stepSliders, step); }

void Ondrel3Editor::processOscilloscope(const int8_t* samples, int32 count, int32 channel)
{
    if (!editorOpen)
        return;
    if (Oscilloscope* scope = getScope(channel))
        scope->process(samples, count);
}

} // namespace Vst
} // namespace Steinberg
