// The main panel, built child by child in drawing order (later children draw above earlier ones).
// Positions are logical pixels of the 600 x 430 layout.
#include "editor/EditorFont.h"
#include "editor/Ondrel3Editor.h"

#include "gui/ctextlabel.h"
#include "shell/ParameterTable.h"
#include "widgets/AutomationPoint.h"
#include "widgets/BackdropContainer.h"
#include "widgets/Button.h"
#include "widgets/Knob.h"
#include "widgets/MovingCircle.h"
#include "widgets/Oscilloscope.h"
#include "widgets/PushButton.h"
#include "widgets/ScaledBitmap.h"
#include "widgets/SimpleDisplay.h"
#include "widgets/TabContainer.h"
#include "widgets/ZarirAdozov.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {
const CColor kWhite {255, 255, 255, 255};
const CColor kReadoutColor {106, 108, 110, 255};
constexpr int32 kScopeWindowLength = 132;

// Gives the view the bitmap's own size at the given corner; a null bitmap gives an empty
// rectangle.
CRect sized(CCoord left, CCoord top, CBitmap* bitmap)
{
    const CPoint size = bitmap ? bitmap->getSize() : CPoint();
    return CRect(left, top, left + size.x, top + size.y);
}

CTextLabel* makeLabel(const CRect& rect, const char* text, CHoriTxtAlign align = kCenterText)
{
    auto* label = new CTextLabel(rect, text, nullptr, CTextLabel::kNoFrame);
    label->setFont(EditorFont::panelFont());
    label->setFontColor(kWhite);
    label->setBackColor(CColor(0, 0, 0, 0));
    label->setTransparency(true);
    label->setHoriAlign(align);
    label->setMouseEnabled(false); // captions must not take clicks meant for their switches
    return label;
}

// The height handed over with the strip is the rectangle's own, cut to a whole number, such as 364
// for a large circle.
MovingCircle* makeCircle(const CRect& rect, CBitmap* strip, bool inverted)
{
    auto* circle = new MovingCircle(rect);
    circle->setCirclePix(strip, static_cast<int32_t>(rect.getHeight()));
    circle->setInverted(inverted);
    return circle;
}

// Works on a copy, so the rectangle passed in keeps its place for the unmoved circle.
CRect movedDown(CRect rect, double offset) { return rect.offset(0, offset); }
} // namespace

// The container has to exist first, since each step adds its views to it. The order of the calls
// is the stacking order, so a step moved up the list ends beneath the ones it used to cover.
// createKnobs() fills the control slots 0 to 4 and createSwitches() the slots 5 to 9.
void Ondrel3Editor::createMainPanel()
{
    auto background = loadScaledBitmap("background");
    mainContainer = new CViewContainer(CRect(baseSize));
    mainContainer->setBackground(background);
    mainContainer->setAlphaValue(0.885f);
    mainContainer->setBackgroundColor(kWhite);
    mainContainer->setDropTarget(this);
    createCircles();
    createScopes();
    createHeader();
    createCaptions();
    createKnobs();
    createReadouts();
    createSwitches();
    createStepValuePopup();
}

// Builds one small circle and two pairs, large and middle. The second circle of a pair starts from
// the same rectangle and is shifted down or up by a parameter, so the two coincide when that
// parameter is at 0.5.
void Ondrel3Editor::createCircles()
{
    auto big = loadScaledBitmap("big_circle");
    auto middle = loadScaledBitmap("middle_circle");
    // The small circle has only its 1x image: it is drawn scaled at higher zooms.
    SharedPointer<CBitmap> small = makeOwned<MyBitmap>(CResourceDescription("small_circle.png"));
    // The three sizes share one bottom edge at 364: 0 + 364, 140 + 224 and 226 + 138. A change to
    // one top or height has to keep that sum.
    const CRect largeRect(39, 0, 39 + big->getWidth(), 364);
    const CRect middleRect(155, 140, 155 + middle->getWidth(), 140 + 224);
    const CRect smallRect(210, 226, 210 + small->getWidth(), 226 + 138);
    // Parameter 0 sets the value of the two large circles only; the others keep the value they
    // were built with.
    const double dryWet = wrapper.getParameter(0);

    circles[kLargeA] = makeCircle(largeRect, big, true);
    circles[kMiddleA] = makeCircle(middleRect, middle, false);
    circles[kSmall] = makeCircle(smallRect, small, false);
    // The shift is centred on 0.5: parameter 4 at 1.0 moves the large copy 0.5 * 42 = 21 pixels
    // down, and at 0.0 as far up. Parameter 3 moves the middle copy by at most 10 pixels.
    circles[kLargeB] = makeCircle(movedDown(largeRect, (wrapper.getParameter(4) - 0.5) * 42.0), big, true);
    circles[kMiddleB] = makeCircle(movedDown(middleRect, (wrapper.getParameter(3) - 0.5) * 20.0), middle, false);
    circles[kLargeA]->setValue(static_cast<float>(dryWet));
    circles[kLargeB]->setValue(static_cast<float>(dryWet));
    circles[kLargeB]->setMoved(true);
    circles[kMiddleB]->setMoved(true);
    // Added in the array's index order, which decides the stacking whatever order the lines above
    // filled it in.
    for (MovingCircle* circle : circles)
        mainContainer->addView(circle);
}

void Ondrel3Editor::createScopes()
{
    // The traces redraw 50 times a second: their strip keeps the panel and circles beneath them.
    auto* strip = new BackdropContainer(CRect(0, 178, 600, 294));
    // The strip spans the whole panel width and must not take clicks.
    strip->setMouseEnabled(false);
    const CColor traceColors[kNumScopes] = {{0, 170, 255, 254}, {161, 22, 59, 254}};
    // Counted from the strip's own top at 178. Each scope is 57 high, so the second one starts 2
    // pixels below the first and ends at 116, the strip's full height.
    const CCoord tops[kNumScopes] = {0, 59}; // 178 and 237 on the panel
    for (int32 channel = 0; channel < kNumScopes; ++channel) {
        auto* scope = new Oscilloscope(CRect(0, tops[channel], 600, tops[channel] + 57));
        scope->setTraceColor(traceColors[channel]);
        scope->setGridColor(CColor(255, 255, 255, 0));
        scope->setWindowLength(kScopeWindowLength);
        scopes[static_cast<size_t>(channel)] = scope;
        strip->addView(scope);
    }
    mainContainer->addView(strip);
}

void Ondrel3Editor::createHeader()
{
    headerContainer = new TabContainer(CRect(0, 0, 600, 174));
    headerContainer->setBackground(loadScaledBitmap("background_seq"));
    headerContainer->setSeparatorY(38);
    // Has to come before the next line, which hands sequencerContainer to the header.
    createSequencerView();
    headerContainer->addTabbedView(sequencerContainer);

    auto burger = loadScaledBitmap("menu_burger");
    auto* settingsButton = new PushButton(sized(567, 9, burger), 0);
    // One image serves both states, so the button looks the same while pressed.
    settingsButton->setNormalPix(burger);
    settingsButton->setPressedPix(burger);
    // The callback holds a bare pointer to the editor, so the button must not outlive it.
    settingsButton->setPressCallback([this] { showSettings(); });
    headerContainer->addView(settingsButton);

    auto logoBitmap = loadScaledBitmap("logo");
    auto* logo = new CView(sized(1, 2, logoBitmap));
    logo->setBackground(logoBitmap);
    logo->setMouseEnabled(false);
    headerContainer->addView(logo);
    headerContainer->addView(makeLabel(CRect(46, 4, 46 + 90, 4 + 30), "ONDREL", kLeftText));
    mainContainer->addView(headerContainer);

    // The running light of the playing step, between the header and the upper scope.
    stepChaser = new ZarirAdozov(CRect(0, 170, 600, 189), loadScaledBitmap("miami_time"));
    // Its rectangle covers the last 4 pixels of the header (170 to 174) and the first 11 of the
    // scope strip (178 to 189), so it is added after both to stay visible.
    mainContainer->addView(stepChaser);
}

void Ondrel3Editor::createCaptions()
{
    auto* row = new CViewContainer(CRect(0, 300, 600, 330));
    row->setBackgroundColor(CColor(255, 255, 255, 0));
    row->setTransparency(true);
    row->setMouseEnabled(false);
    const char* captions[kNumKnobs] = {"DRY/WET", "VOLUME", "TIME", "FEEDBACK", "FILTER"};
    // Five columns of 120 pixels fill the 600 of the row: the third caption runs from 240 to 360.
    // The captions follow the knobs' tags 0 to 4, so both have to be reordered together.
    for (int32 k = 0; k < kNumKnobs; ++k)
        row->addView(makeLabel(CRect(120 * k, 0, 120 * k + 120, 30), captions[k]));
    mainContainer->addView(row);
}

void Ondrel3Editor::createKnobs()
{
    auto strip = loadScaledBitmap("knob_green");
    // The strip's width serves as both width and height of a knob, so its frames have to be
    // square.
    const CCoord side = strip->getWidth();
    for (int32 tag = 0; tag < kNumKnobs; ++tag) {
        // The distance between knobs is their width plus 51, so a strip of another width shifts
        // every knob but the first, while captions and read-outs keep their fixed columns of 120.
        const CCoord left = 26 + tag * (side + 51);
        auto* knob = new Knob(CRect(left, 326, left + side, 326 + side), this, tag, strip);
        // Starts from the current parameter value, so a newly opened editor shows the present
        // state.
        knob->setValue(static_cast<float>(wrapper.getParameter(static_cast<ParamID>(tag))));
        knob->setClickCallback([this](CControl* control) { setParamSeq(control); });
        controls[static_cast<size_t>(tag)] = knob;
        mainContainer->addView(knob);
    }
    // A second loop, so that the points lie above all the knobs. It takes each rectangle from the
    // knob stored by the loop before.
    for (int32 tag = 0; tag < kNumKnobs; ++tag) {
        auto* point = new AutomationPoint(controls[static_cast<size_t>(tag)]->getViewSize());
        point->setColor(CColor(0, 128, 0, 255));
        automationPoints[static_cast<size_t>(tag)] = point;
        mainContainer->addView(point);
    }
}

void Ondrel3Editor::createReadouts()
{
    for (int32 k = 0; k < kNumKnobs; ++k) {
        // Each read-out is 86 wide and starts 20 pixels into its column of 120: the last one runs
        // from 500 to 586.
        const CCoord left = 20 + 120 * k;
        auto* display = new SimpleDisplay(CRect(left, 383, left + 86, 383 + 30));
        display->setFont(EditorFont::panelFont());
        display->setTextColor(kReadoutColor);
        valueDisplays[static_cast<size_t>(k)] = display;
        mainContainer->addView(display);
    }
}

// Builds the five switches and their captions from one table, then lists the same buttons again in
// the panel's order. The casts for that list rely on the control slots 5 to 9 holding the Buttons
// made here.
void Ondrel3Editor::createSwitches()
{
    struct SwitchPlace
    {
        // Serves as parameter ID, control tag and index into controls at once.
        int32 tag;
        CCoord left;
        // Placed in panel coordinates on its own, so moving a switch means changing this as well
        // as left.
        CRect caption;
        const char* text;
    };
    const SwitchPlace places[] = {
        {6, 28, CRect(44, 405, 100, 435), "SYNC"},        {5, 122, CRect(146, 405, 226, 435), "PINGPONG"},
        {9, 252, CRect(264, 405, 344, 435), "FREEZE"},    {8, 360, CRect(384, 405, 464, 435), "POLARITY"},
        {7, 500, CRect(516, 405, 596, 435), "PITCH    "},
    };
    // Loaded once and shared by all five buttons; the unlit image also sets the size of each
    // button.
    auto off = loadScaledBitmap("push_off");
    auto pressed = loadScaledBitmap("push_pressed");
    auto lit = loadScaledBitmap("push_green");
    for (const SwitchPlace& place : places) {
        auto* button = new Button(sized(place.left, 409, off), this, place.tag);
        button->setNormalPix(off);
        button->setPressedPix(pressed);
        button->setActivePix(lit);
        button->setLatching(true);
        // Control-click restores what a host's reset would: the parameter's own default.
        if (const auto* entry = Ondrel3Parameters::find(static_cast<ParamID>(place.tag)))
            button->setDefaultValue(static_cast<float>(entry->defaultValue));
        button->setValue(static_cast<float>(wrapper.getParameter(static_cast<ParamID>(place.tag))));
        controls[static_cast<size_t>(place.tag)] = button;
        mainContainer->addView(button);
        mainContainer->addView(makeLabel(place.caption, place.text));
    }
    // Kept in the panel's own order: Sync, PingPong, Polarity, Pitch, Freeze.
    switches = {static_cast<Button*>(controls[6]), static_cast<Button*>(controls[5]), static_cast<Button*>(controls[8]),
                static_cast<Button*>(controls[7]), static_cast<Button*>(controls[9])};
}

void Ondrel3Editor::createStepValuePopup()
{
    // Only the size matters here: the popup starts hidden in the top left corner, and whatever
    // shows it has to place it first.
    stepValuePopup = new SimpleDisplay(CRect(0, 0, 150, 24));
    stepValuePopup->setVisible(false);
    // Added last, so it draws above the rest of the panel.
    mainContainer->addView(stepValuePopup);
}

} // namespace Vst
} // namespace Steinberg
