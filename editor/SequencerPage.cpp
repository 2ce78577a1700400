// The sequencer page in the header: 32 step bars of the lane the page shows, the lane and speed
// selectors, clear and recall; and what the processor's sequencer updates move on the panel (bars,
// playing step, automation points, recall light, step chaser).
#include "editor/EditorFont.h"
#include "editor/Ondrel3Editor.h"
#include "editor/StepValueText.h"

#include "gui/ctextlabel.h"
#include "shell/MessageNames.h"
#include "shell/Ondrel3Controller.h"
#include "shell/ParameterTable.h"
#include "widgets/AutomationPoint.h"
#include "widgets/Button.h"
#include "widgets/DropdownSpin.h"
#include "widgets/PushButton.h"
#include "widgets/ScaledBitmap.h"
#include "widgets/SimpleDisplay.h"
#include "widgets/SliderContainer.h"
#include "widgets/StepSlider.h"
#include "widgets/ZarirAdozov.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {
constexpr ParamID kSelectedTrackId = 11;
constexpr ParamID kSpeedId = 12;
constexpr ParamID kFirstStepId = Ondrel3Parameters::kFirstStepId;
constexpr ParamID kRecallId = 46;
constexpr ParamID kFollowId = 51;
// 32 bars of this width fill the 600-wide page exactly. The tooltip is placed by it too.
constexpr double kStepWidth = 18.75;
constexpr double kBarHeight = 107;
constexpr uint32_t kTooltipMs = 1200;

// Takes the size from the bitmap; without one the rectangle is empty but keeps its place.
CRect sized(CCoord left, CCoord top, CBitmap* bitmap)
{
    const CPoint size = bitmap ? bitmap->getSize() : CPoint();
    return CRect(left, top, left + size.x, top + size.y);
}

// A 40-wide label ending where its control begins, so it never covers the control.
CTextLabel* labelBefore(const CRect& control, const char* text)
{
    auto* label = new CTextLabel(CRect(control.left - 40, control.top, control.left, control.bottom), text, nullptr,
                                 CTextLabel::kNoFrame);
    label->setFont(EditorFont::labelFont());
    label->setFontColor(CColor(255, 255, 255, 255));
    label->setBackColor(CColor(0, 0, 0, 0));
    label->setTransparency(true);
    label->setMouseEnabled(false);
    return label;
}

// The speed selector's value for a lane speed; any other speed shows as "/8".
float speedSelectorValue(double speed)
{
    // These powers of two are exact in a double, so == is reliable. The index must follow the
    // speed selector's item order: 0.25 is k = 1 and gives 1/3, the second of four items, "/4".
    constexpr double speeds[] = {0.125, 0.25, 0.5, 1.0};
    for (int k = 0; k < 4; ++k)
        if (speed == speeds[k])
            return static_cast<float>(k / 3.0);
    return 0.f;
}
} // namespace

void Ondrel3Editor::createSequencerView()
{
    // The children are laid out in the container's own coordinates, bars down to 107 and controls
    // from 112. Only at the end is the whole container moved 40 down to its place.
    sequencerContainer = new CViewContainer(CRect(0, 0, 600, 132));
    sequencerContainer->setBackgroundColor(CColor(255, 255, 255, 0));
    sequencerContainer->setTransparency(true);
    createStepBars();
    createSequencerControls();
    sequencerContainer->setViewSize(CRect(0, 40, 600, 172), false);
}

void Ondrel3Editor::createStepBars()
{
    sliderContainer = new SliderContainer(CRect(0, 0, 600, kBarHeight));
    for (int32 i = 0; i < kNumSteps; ++i) {
        // The tag is also the step's parameter id, so tag minus kFirstStepId gives the step. The
        // bar starts from the host's parameter value, and the next full update replaces it through
        // updateAllStep.
        auto* slider = new StepSlider(CRect(kStepWidth * i, 0, kStepWidth * (i + 1), kBarHeight), this,
                                      static_cast<int32_t>(kFirstStepId) + i);
        slider->setValue(static_cast<float>(wrapper.getParameter(kFirstStepId + static_cast<ParamID>(i))));
        stepSliders[static_cast<size_t>(i)] = slider;
        sliderContainer->addSlider(slider);
    }
    sliderContainer->setCurrentLoopColor(1.f);
    sequencerContainer->addView(sliderContainer);
}

void Ondrel3Editor::createSequencerControls()
{
    auto dropDown = loadScaledBitmap("drop_down");
    paramSelector = new DropdownSpin(sized(42, 112, dropDown), this, static_cast<int32_t>(kSelectedTrackId));
    paramSelector->setBackground(dropDown);
    // Item order is lane order. selectedTrack, setParamSeq and StepValueText count lanes the same
    // way, so moving an item here means changing them as well.
    for (const char* lane : {"DRY/WET", "VOLUME", "TIME", "FEEDBACK", "FILTER"})
        paramSelector->addItem(lane);
    paramSelector->setFont(EditorFont::selectorFont());
    paramSelector->setValue(static_cast<float>(wrapper.getParameter(kSelectedTrackId)));
    controls[kSelectedTrackId] = paramSelector;
    sequencerContainer->addView(paramSelector);
    // The engine answers a change of the lane with a full update: the page fills as it opens.
    wrapper.automate(kSelectedTrackId, wrapper.getParameter(kSelectedTrackId));

    auto recall = loadScaledBitmap("recall");
    // The button doubles as a light: on a full update updateStepSequencer sets it to 1 if some
    // lane holds suspended automation, else to 0.
    recallButton = new Button(sized(570, 112, recall), this, static_cast<int32_t>(kRecallId));
    recallButton->setNormalPix(recall);
    recallButton->setPressedPix(recall);
    recallButton->setActivePix(loadScaledBitmap("recall_on"));
    recallButton->setLatching(true);
    recallButton->setValue(static_cast<float>(wrapper.getParameter(kRecallId)));
    controls[kRecallId] = recallButton;
    sequencerContainer->addView(recallButton);

    // The parameter gives only the starting value. Speed belongs to a lane, so each full update
    // sets the selector from the lane on show.
    speedSelector = new DropdownSpin(sized(216, 112, dropDown), this, static_cast<int32_t>(kSpeedId));
    speedSelector->setBackground(dropDown);
    for (const char* speed : {"/8", "/4", "/2", "x1"})
        speedSelector->addItem(speed);
    speedSelector->setFont(EditorFont::selectorFont());
    speedSelector->setValue(static_cast<float>(wrapper.getParameter(kSpeedId)));
    sequencerContainer->addView(speedSelector);

    auto clearPressed = loadScaledBitmap("clear_pressed");
    // Built with tag 0 and no listener: it acts through its two callbacks, a plain press for the
    // lane on show and a shift press for all lanes. They capture this, so the button must not be
    // pressed after the editor is gone.
    auto* clearButton = new PushButton(sized(500, 112, clearPressed), 0);
    clearButton->setNormalPix(loadScaledBitmap("clear"));
    clearButton->setPressedPix(clearPressed);
    clearButton->setActivePix(clearPressed);
    clearButton->setPressCallback([this] { clearAutomation(); });
    clearButton->setShiftPressCallback([this] { clearAllAutomation(); });
    sequencerContainer->addView(clearButton);

    // The labels come last because they take their places from the finished controls.
    sequencerContainer->addView(labelBefore(paramSelector->getViewSize(), "param"));
    sequencerContainer->addView(labelBefore(speedSelector->getViewSize(), "speed"));
    sequencerContainer->addView(labelBefore(clearButton->getViewSize(), "clear"));
    sequencerContainer->addView(labelBefore(recallButton->getViewSize(), "recall"));
}

int32 Ondrel3Editor::selectedTrack() const
{
    const double value = wrapper.getParameter(kSelectedTrackId);
    // The five lanes sit at 0, 0.25, 0.5, 0.75 and 1, so 0.5 gives 2, the time lane. Values in
    // between round down: 0.3 gives 1. Anything out of range falls back to lane 0, so callers can
    // index data.tracks with the result unchecked.
    const auto track = static_cast<int32>(4.0 * value);
    return track >= 0 && track < ParamSequencerData::kTrackCount ? track : 0;
}

// Spreads one update from the processor over the panel. A tick moves only what plays: the marked
// bar, the chaser and the automation points. A full update redraws what is stored: bar values,
// speed, lane states and the recall light. Other kinds change nothing, and nothing is touched
// while the editor is closed.
void Ondrel3Editor::updateStepSequencer(const ParamSequencerData& data)
{
    if (!editorOpen)
        return;
    const StepTrackData& shown = data.tracks[selectedTrack()];
    if (data.updateKind == ParamSequencerData::kFullUpdate && speedSelector) {
        const float speed = speedSelectorValue(shown.speed);
        if (speed != speedSelector->getValue())
            speedSelector->setValue(speed);
    }
    if (data.updateKind == ParamSequencerData::kStepTick) {
        processStep(shown.currentStep);
        // Lanes off the page play too, so their points move as well. Each uses its own
        // currentStep, which can differ between lanes. A lane that is not active leaves its point
        // where it was, and the range check keeps -1 from being used as an index.
        for (int32 lane = 0; lane < ParamSequencerData::kTrackCount; ++lane) {
            const StepTrackData& track = data.tracks[lane];
            if (track.automationActive && track.currentStep >= 0 && track.currentStep < kNumSteps)
                processAutomation(lane, track.stepValue[track.currentStep]);
        }
    } else if (data.updateKind == ParamSequencerData::kFullUpdate) {
        updateAllStep(shown.stepValue);
        setAutomationState(data);
        setSliderState(data);
        // A lane is suspended when it holds content but is not active. One such lane lights the
        // button, even if the page shows another lane.
        bool anySuspended = false;
        for (int32 lane = 0; lane < ParamSequencerData::kTrackCount; ++lane)
            anySuspended = anySuspended || (!data.tracks[lane].empty && !data.tracks[lane].automationActive);
        if (recallButton)
            recallButton->setValue(anySuspended ? 1.f : 0.f);
    }
}

void Ondrel3Editor::processStep(int32 step)
{
    // -1 (no step started yet) or anything outside the bars marks no bar; the chaser shows -1 as
    // its last frame.
    const bool onABar = step >= 0 && step < kNumSteps;
    // playingStep stays -1 or a valid bar index, which is what makes the lookup of the old bar
    // safe. Going from 5 to 6 unmarks bar 5 and marks bar 6; going from 31 to -1 only unmarks bar
    // 31. A repeated step leaves the bars alone.
    if (playingStep != step) {
        if (StepSlider* old = playingStep >= 0 ? stepSliders[static_cast<size_t>(playingStep)] : nullptr)
            old->setCurrentStep(false);
        if (StepSlider* now = onABar ? stepSliders[static_cast<size_t>(step)] : nullptr)
            now->setCurrentStep(true);
        playingStep = onABar ? step : -1;
    }
    if (stepChaser && step >= -1 && step < kNumSteps)
        stepChaser->setStep(step);
}

void Ondrel3Editor::processAutomation(int32 track, double value)
{
    if (AutomationPoint* point = getAutomationPoint(track))
        point->setValue(static_cast<float>(value));
}

// values must hold at least kNumSteps entries; no length is passed to check it.
void Ondrel3Editor::updateAllStep(const double* values)
{
    for (int32 i = 0; i < kNumSteps; ++i)
        if (StepSlider* slider = stepSliders[static_cast<size_t>(i)])
            slider->setValue(static_cast<float>(values[i]));
}

void Ondrel3Editor::setAutomationState(const ParamSequencerData& data)
{
    for (int32 lane = 0; lane < ParamSequencerData::kTrackCount; ++lane) {
        const StepTrackData& track = data.tracks[lane];
        // Active is tested first, so an active lane shows as active even when it is empty.
        // Suspended is what remains: content that is not active.
        const int32 state = track.automationActive ? AutomationPoint::kActive
                            : track.empty          ? AutomationPoint::kEmpty
                                                   : AutomationPoint::kSuspended;
        if (AutomationPoint* point = getAutomationPoint(lane))
            point->setState(state);
    }
}

void Ondrel3Editor::setSliderState(const ParamSequencerData& data)
{
    // Grey follows the lane on show, so after a change of lane it is right only once the next full
    // update has come in.
    if (sliderContainer)
        sliderContainer->setGrayOut(!data.tracks[selectedTrack()].automationActive);
}

// With the follow option on, turning a knob brings its lane onto the page.
void Ondrel3Editor::setParamSeq(CControl* control)
{
    if (!control || wrapper.getParameter(kFollowId) < 0.5)
        return;
    double value = wrapper.getParameter(kSelectedTrackId);
    const int32 tag = control->getTag();
    // Knob tags equal lane numbers, so tag 3 gives 0.75, which selectedTrack reads back as lane 3.
    // For a control that is not a knob, the present selection is sent again unchanged.
    if (tag >= 0 && tag < kNumKnobs)
        value = tag / 4.0;
    wrapper.automate(kSelectedTrackId, value);
}

void Ondrel3Editor::sendStepValue(int32 lane, int32 step, double value)
{
    StepRecord record;
    // The lane goes out counted from 1, the step from 0: step 0 of lane 2 is sent as 3 and 0. The
    // record travels as raw bytes, so sender and receiver must agree on the layout of StepRecord.
    record.lanePlusOne = lane + 1;
    record.stepIndex = step;
    record.stepValue = value;
    wrapper.sendBinaryMessage(Ondrel3Messages::kSetStepValue, &record, sizeof(record));
}

void Ondrel3Editor::onStepEdited(int32 step, double value)
{
    // The edit is for the lane on show, even if the host has not yet passed the selection on.
    sendStepValue(selectedTrack(), step, value);
    // Parameter 13 is the engine's signal to send a full update; step 0's own edit already is one.
    if (step != 0)
        wrapper.automate(kFirstStepId, value);
    displayStepValue(step, value);
}

void Ondrel3Editor::displayStepValue(int32 step, double value)
{
    if (!stepValuePopup || !popupTimer)
        return;
    const Ondrel3Controller* controller = wrapper.getController();
    // Parameter 6 decides whether a step on the time lane reads as a note value or in
    // milliseconds. Without a controller, the milliseconds come from a default TimeBase.
    const auto tooltip = StepValueText::describe(step, value, selectedTrack(), wrapper.getParameter(6) >= 0.5,
                                                 controller ? controller->getTimeBase() : TimeBase {});
    // Starts at the step's right edge: step 2 gives 56.25. For step 30 on the dry/wet lane, 581.25
    // + 160 passes 600, so the tooltip ends at the step's left edge instead and starts at 562.5 -
    // 160 = 402.5.
    double x = kStepWidth * (step + 1);
    // Opens to the left of the step where it would leave the 600-pixel panel (at any zoom).
    if (static_cast<int32>(x + tooltip.width) > static_cast<int32>(baseSize.getWidth()))
        x = kStepWidth * step - tooltip.width;
    stepValuePopup->setViewSize(CRect(x, 60, x + tooltip.width, 84));
    stepValuePopup->setFillColor(CColor(255, 255, 255, 128));
    stepValuePopup->setTextColor(CColor(0, 255, 0, 255));
    stepValuePopup->setFont(EditorFont::panelFont());
    stepValuePopup->setText(tooltip.text);
    stepValuePopup->setVisible(true);
    stepValuePopup->invalid();
    popupTimer->setFireTime(kTooltipMs);
    popupTimer->start();
}

void Ondrel3Editor::clearAutomation()
{
    // Here the lane is sent counted from 0, unlike in sendStepValue.
    wrapper.sendIntMessage(Ondrel3Messages::kClearAutomation, 1, {{Ondrel3Messages::kClearLane, selectedTrack()}});
}

void Ondrel3Editor::clearAllAutomation() { wrapper.sendIntMessage(Ondrel3Messages::kClearAllAutomation, 1); }

} // namespace Vst
} // namespace Steinberg
