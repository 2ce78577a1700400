// The settings page: view size, scope and knob speeds, the sequencer's follow option, the sound
// options and the two commands that store or reset the user's defaults. Built above the panel,
// hidden until the header's settings button shows it.
#include "editor/EditorFont.h"
#include "editor/Ondrel3Editor.h"

#include "gui/ccheckbox.h"
#include "gui/ctextlabel.h"
#include "widgets/DropDown2.h"
#include "widgets/MiniSlider.h"
#include "widgets/PushButton.h"
#include "widgets/ScaledBitmap.h"
#include "widgets/SettingsView.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {
const CColor kWhite {255, 255, 255, 255};

// Takes width and height, where CRect itself wants the right and bottom edges.
CRect area(CCoord left, CCoord top, CCoord width, CCoord height)
{
    return CRect(left, top, left + width, top + height);
}

CRect sized(CCoord left, CCoord top, CBitmap* bitmap)
{
    const CPoint size = bitmap ? bitmap->getSize() : CPoint();
    return area(left, top, size.x, size.y);
}

// The caption ignores the mouse, so clicks reach a control that shares its area. With transparent
// false the label keeps its own back colour and fills its rectangle.
CTextLabel* label(const CRect& place, const char* text, CHoriTxtAlign align, bool transparent = true)
{
    auto* caption = new CTextLabel(place, text, nullptr, CTextLabel::kNoFrame);
    caption->setHoriAlign(align);
    caption->setTransparency(transparent);
    if (transparent)
        caption->setBackColor(CColor(0, 0, 0, 0));
    caption->setMouseEnabled(false);
    return caption;
}

CTextLabel* heading(const CRect& place, const char* text)
{
    auto* caption = label(place, text, kLeftText);
    caption->setFont(EditorFont::headingFont());
    caption->setTextInset(CPoint(2, 0));
    return caption;
}

// The button has tag 0 and reports to no listener; the command is all it does. Commands on this
// page capture the editor, so they must not run after it is gone.
PushButton* commandButton(const CRect& place, CBitmap* normal, CBitmap* pressed, PushButton::Command command)
{
    auto* button = new PushButton(place, 0);
    button->setNormalPix(normal);
    button->setPressedPix(pressed);
    button->setPressCallback(std::move(command));
    return button;
}
} // namespace

// Builds the whole page once and adds it to the frame hidden. Showing and hiding later only switch
// its visibility, so the controls keep their state in between. Views added later draw above
// earlier ones, which makes the order of the addView calls matter.
void Ondrel3Editor::createSettingsView()
{
    auto* page = new SettingsView(CRect(baseSize));
    settingsView = page;
    // Centred by hand: half the panel's width less half the title's 250, so 175 to 425 on the
    // 600-wide layout.
    auto* title = label(area(baseSize.getWidth() / 2 - 125, 10, 250, 22), "SETTINGS", kCenterText);
    title->setFont(EditorFont::titleFont());
    page->addView(title);
    auto quit = loadScaledBitmap("quit");
    page->addView(
        commandButton(sized(564, 6, quit), quit, loadScaledBitmap("quit_pressed"), [this] { hideSettings(); }));
    auto help = loadScaledBitmap("help");
    page->addView(commandButton(sized(12, 6, help), help, loadScaledBitmap("help_pressed"), [this] { openHelpUrl(); }));
    auto makerLogo = loadScaledBitmap("logo_velmora");
    // A label without text serves as the holder for the image and takes its size from the bitmap.
    auto* logo = label(sized(24, 30, makerLogo), "", kCenterText, false);
    logo->setBackground(makerLogo);
    page->addView(logo);
    page->addView(heading(area(320, 69, 200, 32), "UI SETTINGS"));
    auto* viewSize = label(area(320, 108, 130, 24), "VIEW SIZE:", kLeftText);
    viewSize->setTextInset(CPoint(2, 0));
    page->addView(viewSize);
    auto* sizeSelector = createViewSizeSelector();
    addSettingsSliders(page);
    addSettingsOptions(page);
    page->addView(sizeSelector); // added last: its folded-out list draws above everything else
    page->setVisible(false);
    frame->addView(page);
}

DropDown2* Ondrel3Editor::createViewSizeSelector()
{
    // The view size is a hidden setting and not a host parameter, so its changes go to
    // hiddenParamListener instead of the editor's own control handling.
    auto* selector = new DropDown2(area(416, 108, 60, 24), &hiddenParamListener, HiddenParameters::kViewSize);
    selector->backColor = CColor(255, 255, 255, 255);
    selector->textColor = CColor(0, 0, 0, 255);
    // The order must match kPresets in the zoom code, which picks a size by index. "150%" is item
    // 1 of 0 to 3, so its value is 1/3, and trunc(4 x 1/3) leads back to preset 1.
    for (const char* entry : {"100%", "150%", "200%", "75%"})
        selector->addItem(entry, 0);
    // Must come before showSizeInEffect, which looks the selector up in hiddenControls and does
    // nothing if it is not there.
    hiddenControls[HiddenParameters::kViewSize] = selector;
    showSizeInEffect();
    return selector;
}

void Ondrel3Editor::addSettingsSliders(CViewContainer* page)
{
    struct SliderPlace
    {
        // Serves as the parameter id, the control's tag and its index in controls, so the three
        // must stay equal.
        int32 tag;
        CRect slider;
        CRect caption;
        const char* text;
        CHoriTxtAlign align;
        bool transparent;
    };
    // The first two captions are opaque and reach to x = 476, while their sliders start at 416.
    const SliderPlace places[] = {
        {50, area(416, 170, 80, 16), area(320, 164, 156, 30), "SCOPE SPEED", kLeftText, false},
        {52, area(416, 206, 80, 16), area(320, 200, 156, 30), "KNOB SPEED", kLeftText, false},
        {48, area(110, 310, 80, 16), area(24, 310, 80, 16), "Pitch Up", kRightText, true},
        {49, area(110, 340, 80, 16), area(24, 340, 80, 16), "Pitch Down", kRightText, true},
    };
    for (const SliderPlace& place : places) {
        // The caption goes in before its slider, so where the two overlap the slider draws on top.
        page->addView(label(place.caption, place.text, place.align, place.transparent));
        auto* slider = new MiniSlider(place.slider, this, place.tag);
        slider->setValue(static_cast<float>(wrapper.getParameter(static_cast<ParamID>(place.tag))));
        controls[static_cast<size_t>(place.tag)] = slider;
        page->addView(slider);
    }
}

void Ondrel3Editor::addSettingsOptions(CViewContainer* page)
{
    struct OptionPlace
    {
        int32 tag;
        CRect place;
        const char* title;
    };
    // The order of the rows matters: the loop adds the command buttons right after 51 and the
    // sound heading just before 47.
    const OptionPlace options[] = {
        {51, area(320, 248, 250, 30), "AUTOFOLLOW SEQ PARAM"},
        {47, area(24, 254, 200, 30), "ALWAYS RUN SEQ"},
        {53, area(24, 272, 200, 30), "TIMEFREEZE"},
    };
    for (const OptionPlace& option : options) {
        if (option.tag == 47)
            page->addView(heading(area(24, 220, 200, 32), "SOUND SETTINGS"));
        auto* box = new CCheckBox(option.place, this, option.tag, option.title, nullptr, 0);
        box->setCheckMarkColor(CColor(0, 0, 255, 255));
        box->setFontColor(kWhite);
        // The box takes only on or off, so the stored value is split at 0.5.
        box->setValue(wrapper.getParameter(static_cast<ParamID>(option.tag)) >= 0.5 ? 1.f : 0.f);
        controls[static_cast<size_t>(option.tag)] = box;
        page->addView(box);
        if (option.tag == 51)
            addSettingsCommands(page);
    }
}

// Adds the two buttons that store or reset the defaults, each with its caption 26 to the right.
// Both share the same pair of images.
void Ondrel3Editor::addSettingsCommands(CViewContainer* page)
{
    // The two command buttons use the plain 1x images.
    auto off = makeOwned<CBitmap>(CResourceDescription("push_off.png"));
    auto lit = makeOwned<CBitmap>(CResourceDescription("push_green.png"));
    page->addView(commandButton(sized(316, 306, off), off, lit, [this] { setSettingsAsDefaut(); }));
    page->addView(label(area(342, 303, 180, 30), "SET SETTINGS AS DEFAULT", kLeftText));
    page->addView(commandButton(sized(316, 336, off), off, lit, [this] { resetDefaultSettings(); }));
    page->addView(label(area(342, 333, 186, 30), "RESET SETTINGS TO FACTORY", kLeftText));
}

void Ondrel3Editor::showSettings()
{
    // The quit button and outside callers can arrive at any time, so both show and hide do nothing
    // unless the editor is open and the page has been built.
    if (editorOpen && settingsView)
        settingsView->setVisible(true);
}

// False as well when the page has not been built yet.
bool Ondrel3Editor::settingsShown() const { return settingsView && settingsView->isVisible(); }

void Ondrel3Editor::hideSettings()
{
    if (editorOpen && settingsView)
        settingsView->setVisible(false);
}

} // namespace Vst
} // namespace Steinberg
