// Knobs, switches and the settings button worked with the mouse through the frame, and what the
// host hears: every edit inside one begin/end gesture.
#include "EditorFixture.h"

#include "widgets/Button.h"
#include "widgets/Knob.h"

namespace ondrel3::editortest {
namespace {

using namespace VSTGUI;

// Works knobs, switches and the settings button with simulated presses, drags and wheel notches,
// then checks both ends of the result: the controller's normalized value and the lines the handler
// recorded. A case first brings parameters to a known start with automate, often clears the
// handler so that only the gesture's own lines remain, then acts and compares. The same number
// serves as parameter id and control tag, so it reaches both the value and the widget.
class PanelGestures : public EditorFixture
{
protected:
	static constexpr CPoint kDryWetKnob {61, 361};
	static constexpr CPoint kFreeze {262, 419};
	static constexpr CPoint kSync {38, 419};
	static constexpr CPoint kSettingsButton {579, 19};

	double valueOf (int32_t tag) const { return controller->getParamNormalized (Steinberg::Vst::ParamID (tag)); }
	// The cast is unchecked, so the tag must belong to a Button; the tests here pass only 6 and 9.
	Button* switchOf (int32_t tag) const { return static_cast<Button*> (editor->getControl (tag)); }
	void click (CPoint where, int32_t buttons = kLButton)
	{
		press (where, buttons);
		release (where, buttons);
	}
};

struct DragCase
{
	const char* what;
	double knobSpeed;
	int32_t modifiers;
	double pixelsUp;
	double expected;
};

TEST_F (PanelGestures, KnobDragsFollowTheKnobSpeedAndShift)
{
	const DragCase cases[] = {
	    {"128 px sweep the whole range", 1., 0, 128, 1.},
	    {"further changes nothing", 1., 0, 200, 1.},
	    {"Shift is eight times finer", 1., kShift, 128, 0.125},
	    {"knob speed 0: 128 px are a quarter", 0., 0, 128, 0.25},
	    {"knob speed 0: 512 px sweep", 0., 0, 512, 1.},
	};
	for (const auto& drag : cases)
	{
		// Starting again from 0 makes the expected value equal to the travel: at speed 1 it is
		// pixels / 128, with Shift 128 / 8 / 128 = 0.125, and at speed 0 it is 128 / 512 = 0.25.
		automate (52, drag.knobSpeed);
		automate (0, 0.);
		handler->clear ();
		// The loop variable hides the fixture's drag, hence this->. Up means a smaller y: 128 px
		// go from 361 to 233.
		this->drag (kDryWetKnob, CPoint (kDryWetKnob.x, kDryWetKnob.y - drag.pixelsUp), kLButton | drag.modifiers);
		EXPECT_NEAR (valueOf (0), drag.expected, 1e-6) << drag.what;
		const auto lines = edits ();
		ASSERT_FALSE (lines.empty ()) << drag.what;
		EXPECT_EQ (lines.front (), "begin 0") << drag.what;
		EXPECT_EQ (lines.back (), "end 0") << drag.what;
		EXPECT_TRUE (balanced (handler->edits ())) << drag.what;
	}
}

TEST_F (PanelGestures, DragIsRelativeToWhereThePressLanded)
{
	automate (0, 0.5);
	// The press lands away from kDryWetKnob's point and the value still starts from 0.5; 32 / 128
	// adds 0.25.
	drag (CPoint (40, 390), CPoint (40, 390 - 32));
	EXPECT_NEAR (valueOf (0), 0.75, 1e-6);
}

TEST_F (PanelGestures, TwentyWheelNotchesFromTheMiddleGiveSevenTenths)
{
	automate (0, 0.5);
	for (int notch = 0; notch < 20; ++notch)
		wheel (kDryWetKnob, 1.f);
	EXPECT_NEAR (valueOf (0), 0.7, 1e-6);
	// Each notch is a gesture of its own.
	const auto lines = edits ();
	// Twenty notches of three lines each; a notch adds 0.01, so 0.5 + 20 x 0.01 = 0.7.
	ASSERT_EQ (lines.size (), 60u);
	EXPECT_EQ (lines[0], "begin 0");
	EXPECT_EQ (lines[1], "perform 0 0.51");
	EXPECT_EQ (lines[2], "end 0");
	EXPECT_TRUE (balanced (handler->edits ()));
}

TEST_F (PanelGestures, ControlClickAndDoubleClickResetToTheMiddleAfterTheClickCallback)
{
	automate (51, 1.); // follow: the click callback selects the knob's sequencer lane
	// Set once, before the loop: the first pass leaves 11 at 0, and the second still expects its
	// perform line.
	automate (11, 0.5);
	for (int32_t gesture : {kLButton | kControl, kLButton | kDoubleClick})
	{
		automate (0, 0.9);
		handler->clear ();
		click (kDryWetKnob, gesture);
		EXPECT_NEAR (valueOf (0), 0.5, 1e-6);
		EXPECT_EQ (valueOf (11), 0.);
		const auto lines = edits ();
		const auto lane = std::find (lines.begin (), lines.end (), "perform 11 0");
		const auto reset = std::find (lines.begin (), lines.end (), "perform 0 0.5");
		// Both lines must be found before they are compared: a missing reset would be end (), and
		// lane < reset would then pass.
		ASSERT_NE (lane, lines.end ());
		ASSERT_NE (reset, lines.end ());
		EXPECT_LT (lane, reset);
		EXPECT_TRUE (balanced (handler->edits ()));
	}
}

TEST_F (PanelGestures, SwitchesLatchOnTheLeftButtonOnly)
{
	click (kFreeze);
	EXPECT_EQ (edits (), (std::vector<std::string> {"begin 9", "perform 9 1", "end 9"}));
	EXPECT_TRUE (switchOf (9)->isOn ());
	handler->clear ();
	click (kFreeze);
	EXPECT_EQ (edits (), (std::vector<std::string> {"begin 9", "perform 9 0", "end 9"}));
	EXPECT_FALSE (switchOf (9)->isOn ());
	handler->clear ();
	click (kFreeze, kRButton);
	click (kFreeze, kMButton);
	EXPECT_TRUE (edits ().empty ());
	EXPECT_FALSE (switchOf (9)->isOn ());
}

TEST_F (PanelGestures, ShiftHoldsASwitchOnAndSendsOneOnce)
{
	automate (9, 1.);
	handler->clear ();
	click (kFreeze, kLButton | kShift); // a lit Freeze must not be switched off and captured again
	// The value was already 1, yet one full gesture carrying 1 is still expected.
	EXPECT_EQ (edits (), (std::vector<std::string> {"begin 9", "perform 9 1", "end 9"}));
	EXPECT_TRUE (switchOf (9)->isOn ());
	handler->clear ();
	click (kFreeze);
	EXPECT_EQ (valueOf (9), 0.);
	EXPECT_FALSE (switchOf (9)->isOn ());
	EXPECT_TRUE (balanced (handler->edits ()));
}

TEST_F (PanelGestures, ControlClickRestoresTheSwitchsOwnDefault)
{
	automate (6, 0.);
	click (kSync, kLButton | kControl); // BPM Sync defaults to on
	EXPECT_EQ (valueOf (6), 1.);
	EXPECT_TRUE (switchOf (6)->isOn ());
	automate (9, 1.);
	click (kFreeze, kLButton | kControl); // Freeze defaults to off
	EXPECT_EQ (valueOf (9), 0.);
	EXPECT_FALSE (switchOf (9)->isOn ());
}

TEST_F (PanelGestures, SettingsButtonActsWhenItGoesDown)
{
	press (kSettingsButton);
	// Checked before the release, so a button that acted on mouse-up would fail here.
	EXPECT_TRUE (editor->getSettingsView ()->isVisible ());
	release (kSettingsButton);
	EXPECT_TRUE (handler->edits ().empty ());
}

} // namespace
} // namespace ondrel3::editortest
