#pragma once
// The plug-in's window: the main panel (header with the sequencer page, two scope traces, five
// knobs with captions and read-outs, five switches) and the settings page above it, drawn from
// the skin at 600 x 430 logical pixels. The controller creates one per "editor" view; it talks
// to the controller only through its PluginWrapper. Everything runs on the host's main thread.
#include "editor/HiddenParamListener.h"
#include "editor/ParameterListener.h"
#include "shell/TimeBase.h"
#include "gui/vst3/vstguieditor.h"
#include "shell/HiddenParameters.h"
#include "shell/PluginWrapper.h"

#include "editor/PatternOperations.h"
#include "sequencer/ParamSequencerData.h"

#include <array>

class AutomationPoint;
class Button;
class DropDown2;
class DropdownSpin;
class Knob;
class Menu;
class SliderContainer;
class StepSlider;
class MovingCircle;
class Oscilloscope;
class SimpleDisplay;
class TabContainer;
class ZarirAdozov;

namespace Steinberg {
namespace Vst {

class Ondrel3Controller;

class Ondrel3Editor : public VSTGUIEditor,
                      public VSTGUI::IControlListener,
                      public VSTGUI::IMouseObserver,
                      public VSTGUI::IDropTarget
{
public:
    static constexpr int32 kNumParameterIds = 55;
    static constexpr int32 kNumKnobs = 5;
    static constexpr int32 kNumScopes = 2;
    static constexpr int32 kNumSteps = 32;
    enum Circle
    {
        kLargeA,
        kMiddleA,
        kSmall,
        kLargeB,
        kMiddleB,
        kNumCircles
    };

    Ondrel3Editor(Ondrel3Controller* controller, ViewRect* size);
    ~Ondrel3Editor() override;

    //--- lifecycle
    bool PLUGIN_API open(void* parent, const VSTGUI::PlatformType& platformType) override;
    void PLUGIN_API close() override;
    // Builds the panel and shows it in memory instead of a window, painted on the toolkit's run loop
    // as a window would be: for snapshots, tests and benchmarks without an X server.
    bool openOffscreen();
    bool isOpen() const { return editorOpen; }
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;

    //--- values in both directions
    // The controls' edit gestures, through the adapter's rule for which ids take them.
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    void valueChanged(VSTGUI::CControl* control) override;
    void setParameter(int32 id, double value);
    bool setHiddenParameter(int32 index, double value);
    void setScopeSpeed(double value);
    void setKnobSpeed(double value);
    void idle();

    //--- from the processor, through the controller
    void processOscilloscope(const int8_t* samples, int32 count, int32 channel);
    void updateStepSequencer(const ParamSequencerData& data);
    void processStep(int32 step);
    void processAutomation(int32 track, double value);
    void updateAllStep(const double* values);
    void setAutomationState(const ParamSequencerData& data);
    void setSliderState(const ParamSequencerData& data);
    // The tooltip that names a step's value while it is edited; hidden 1.2 s after the last edit.
    void displayStepValue(int32 step, double value);
    // Clear the lane on show / every lane.
    void clearAutomation();
    void clearAllAutomation();
    // A pattern-menu row was clicked: run it on the lane on show.
    void processContextMenu(Menu* menu);
    // The knobs' click callback: with follow on, the sequencer page switches to the knob's lane.
    void setParamSeq(VSTGUI::CControl* control);
    // The lane the page shows: the integer part of 4 x parameter 11.
    int32 selectedTrack() const;

    //--- pages
    void showSettings();
    void hideSettings();
    bool settingsShown() const;
    // The settings page's commands; the first two answer whether the preferences were written.
    bool setSettingsAsDefaut();
    bool resetDefaultSettings();
    void openHelpUrl();

    //--- size
    tresult PLUGIN_API canResize() override;
    tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) override;
    tresult PLUGIN_API onSize(ViewRect* newSize) override;
    tresult PLUGIN_API getSize(ViewRect* size) override;
    // Asks the host for the view-size preset of a hidden setting 0 value; NaN and values outside
    // 0..1 are refused.
    void resize(double value);
    void processChangeResize();
    // Asks the host for the controller's remembered size when the editor has another.
    void restoreRememberedSize();
    // A dropped file: answers whether it loaded as a preset of this plug-in.
    bool loadFromDropFile(const std::string& path);

    //--- mouse observer and drop target
    void onMouseEntered(VSTGUI::CView*, VSTGUI::CFrame*) override {}
    void onMouseExited(VSTGUI::CView*, VSTGUI::CFrame*) override {}
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CFrame*, const VSTGUI::CPoint&,
                                           const VSTGUI::CButtonState&) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CFrame*, const VSTGUI::CPoint&, const VSTGUI::CButtonState&) override;
    VSTGUI::DragOperation onDragEnter(VSTGUI::DragEventData data) override;
    VSTGUI::DragOperation onDragMove(VSTGUI::DragEventData data) override;
    void onDragLeave(VSTGUI::DragEventData data) override;
    bool onDrop(VSTGUI::DragEventData data) override;

    //--- what the panel shows, for its owner's tests and tools
    VSTGUI::CFrame* getFrame() const override { return frame; }
    VSTGUI::CControl* getControl(int32 id) const;
    SimpleDisplay* getValueDisplay(int32 knob) const;
    MovingCircle* getCircle(int32 circle) const;
    Oscilloscope* getScope(int32 channel) const;
    TabContainer* getHeader() const { return headerContainer; }
    VSTGUI::CViewContainer* getMainContainer() const { return mainContainer; }
    VSTGUI::CViewContainer* getSequencerContainer() const { return sequencerContainer; }
    VSTGUI::CViewContainer* getSettingsView() const { return settingsView; }
    DropDown2* getViewSizeSelector() const;
    AutomationPoint* getAutomationPoint(int32 knob) const;
    StepSlider* getStepSlider(int32 step) const;
    SliderContainer* getSliderContainer() const { return sliderContainer; }
    DropdownSpin* getParamSelector() const { return paramSelector; }
    DropdownSpin* getSpeedSelector() const { return speedSelector; }
    Button* getRecallButton() const { return recallButton; }
    Menu* getPatternMenu() const { return patternMenu; }
    ZarirAdozov* getStepChaser() const { return stepChaser; }
    SimpleDisplay* getStepValuePopup() const { return stepValuePopup; }
    const PluginWrapper& getWrapper() const { return wrapper; }

    OBJ_METHODS(Ondrel3Editor, VSTGUIEditor)

private:
    bool buildFrame();
    void teardownFrame();
    void subscribeToParameters();
    void unsubscribeFromParameters();
    void forgetViews();

    //--- the main panel
    void createMainPanel();
    void createCircles();
    void createScopes();
    void createHeader();
    void createCaptions();
    void createKnobs();
    void createReadouts();
    void createSwitches();
    void createStepValuePopup();
    void createSequencerView();
    void createStepBars();
    void createSequencerControls();
    void sendStepValue(int32 lane, int32 step, double value);
    void sendPattern(const PatternOperations::Pattern& values);
    void openPatternMenu(const VSTGUI::CPoint& where);
    void createSettingsView();
    void onStepEdited(int32 step, double value);
    DropDown2* createViewSizeSelector();
    void addSettingsSliders(VSTGUI::CViewContainer* page);
    void addSettingsOptions(VSTGUI::CViewContainer* page);
    void addSettingsCommands(VSTGUI::CViewContainer* page);
    void showSizeInEffect();

    //--- the idle pass
    void updateReadouts();
    void updateVolumeReadout();
    void updateDryWetReadout();
    void updateTimeReadout();
    void updateFeedbackReadout();
    void updateFilterReadout();
    void updateCircles();
    void moveCircleB(Circle circle, Circle reference, double offset);
    TimeBase currentTimeBase() const;

    bool editorOpen = false;
    std::array<VSTGUI::CControl*, kNumParameterIds> controls {};
    std::array<VSTGUI::CControl*, HiddenParameters::count> hiddenControls {};
    VSTGUI::CRect baseSize {0, 0, 600, 430};
    VSTGUI::CViewContainer* mainContainer = nullptr;
    std::array<Button*, 5> switches {};
    std::array<SimpleDisplay*, kNumKnobs> valueDisplays {};
    std::array<Oscilloscope*, kNumScopes> scopes {};
    TabContainer* headerContainer = nullptr;
    VSTGUI::CViewContainer* sequencerContainer = nullptr;
    std::array<AutomationPoint*, kNumKnobs> automationPoints {};
    std::array<MovingCircle*, kNumCircles> circles {};
    ZarirAdozov* stepChaser = nullptr;
    SliderContainer* sliderContainer = nullptr;
    std::array<StepSlider*, kNumSteps> stepSliders {};
    DropdownSpin* paramSelector = nullptr;
    DropdownSpin* speedSelector = nullptr;
    Button* recallButton = nullptr;
    int32 playingStep = -1;
    Menu* patternMenu = nullptr; // built on the first right press of each opening
    PatternOperations::Pattern clipboard {};
    bool clipboardEmpty = true;
    bool menuJustChose = false;
    SimpleDisplay* stepValuePopup = nullptr;
    VSTGUI::CVSTGUITimer* popupTimer = nullptr;
    VSTGUI::CViewContainer* settingsView = nullptr;
    TimeBase shownTimeBase;
    bool resizePending = false;
    bool timeDisplayDirty = false;
    ParameterListener parameterListener;
    PluginWrapper wrapper;
    HiddenParamListener hiddenParamListener;
};

} // namespace Vst
} // namespace Steinberg
