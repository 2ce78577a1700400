// The sequencer page: step edits and what they send, the step-value tooltip, the pattern menu,
// and how the processor's updates move the page.
#include "EditorFixture.h"

#include "editor/PatternOperations.h"
#include "editor/StepValueText.h"
#include "shell/MessageNames.h"
#include "widgets/AutomationPoint.h"
#include "widgets/Button.h"
#include "widgets/DropdownSpin.h"
#include "widgets/Menu.h"
#include "widgets/SimpleDisplay.h"
#include "widgets/SliderContainer.h"
#include "widgets/StepSlider.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cstring>

namespace ondrel3::editortest {
namespace {

using namespace VSTGUI;
using PatternOperations::Pattern;

// Exercises the step sequencer page in both directions. Mouse presses on bars, buttons and the
// pattern menu must produce the right messages and parameter edits, which the tests read back from
// the recorded messages and the handler. In the other direction, sequencer data packed into a
// binary message goes through the controller's notify, and the tests look at the widgets it moved.
// Parameter 11 selects the lane shown, in quarters from 0 to 1 for lanes 0 to 4, so tests set it
// before they edit.
constexpr double kPageTop = 40; // the page's bars start 40 pixels below the panel's top

class SequencerPage : public EditorFixture
{
protected:
	// Bars are 18.75 px apart, so 32 of them span 600 px, and + 9 lands near a bar's middle: step
	// 6 is at x = 121.5. A smaller yInBar means a higher value: 0 gives 1, 53 gives 0.5, 79.5
	// gives 0.25.
	CPoint onBar (int step, double yInBar) const { return CPoint (18.75 * step + 9, kPageTop + yInBar); }

	std::vector<StepRecord> stepRecords () const
	{
		std::vector<StepRecord> records;
		for (const auto* message : sent.named (Ondrel3Messages::kSetStepValue))
		{
			const auto* bytes = message->binary (Ondrel3Messages::kSetStepValue);
			StepRecord record;
			// A message with a missing or wrongly sized payload is left out, so it shows up as a
			// wrong record count in the caller.
			if (bytes && bytes->size () == sizeof (record))
			{
				// Copied rather than cast, since a byte buffer promises neither the alignment nor
				// the type of a StepRecord.
				std::memcpy (&record, bytes->data (), sizeof (record));
				records.push_back (record);
			}
		}
		return records;
	}

	/** Hands the editor an update as the processor sends it. */
	void update (const ParamSequencerData& data)
	{
		// owned takes over the reference that new created, so the message is released when the
		// pointer leaves scope.
		IPtr<Steinberg::Vst::HostMessage> message = Steinberg::owned (new Steinberg::Vst::HostMessage ());
		message->setMessageID (Ondrel3Messages::kBinaryMessage);
		// The struct travels as raw bytes, so sender and receiver must agree on its exact layout.
		message->getAttributes ()->setBinary (Ondrel3Messages::kUpdateSequencer, &data, sizeof (data));
		controller->notify (message);
	}

	static ParamSequencerData fullUpdate (const Pattern& steps, int lane = 0)
	{
		ParamSequencerData data;
		data.updateKind = ParamSequencerData::kFullUpdate;
		// Only the given lane is filled; the other tracks stay as ParamSequencerData constructs
		// them.
		for (int i = 0; i < 32; ++i)
			data.tracks[lane].stepValue[i] = steps[size_t (i)];
		return data;
	}

	/** Opens the pattern menu with a right press and clicks its row. */
	void choose (int row, CPoint at = CPoint (300, 80))
	{
		press (at, kRButton);
		release (at, kRButton);
		Menu* menu = editor->getPatternMenu ();
		// A failed ASSERT here leaves only choose, not the test that called it; the test goes on
		// and fails on its own checks.
		ASSERT_NE (menu, nullptr);
		// Rows are 20 px high and start 2 px below the menu's top, so row 4 is hit at 2 + 80 + 10
		// = 92 px down.
		const CPoint onRow (menu->getViewSize ().left + 30, menu->getViewSize ().top + 2 + row * 20 + 10);
		moveTo (onRow, 0);
		press (onRow);
		release (onRow);
	}

	// The bar holds a float, which is why exact comparisons elsewhere round the expected double to
	// float first.
	float bar (int step) const { return editor->getStepSlider (step)->getValue (); }
};

TEST_F (SequencerPage, AStepEditSendsItsRecordAndSignalsTheEngine)
{
	automate (11, 0.25); // the Volume lane
	press (onBar (6, 79.5));
	release (onBar (6, 79.5));
	const auto records = stepRecords ();
	ASSERT_EQ (records.size (), 1u);
	// The record counts lanes from one, so lane 1 is sent as 2, while stepIndex counts from zero.
	EXPECT_EQ (records[0].lanePlusOne, 2);
	EXPECT_EQ (records[0].reserved[0], 0);
	EXPECT_EQ (records[0].stepIndex, 6);
	EXPECT_DOUBLE_EQ (records[0].stepValue, 0.25);
	const auto* bytes = sent.named (Ondrel3Messages::kSetStepValue).front ()->binary (Ondrel3Messages::kSetStepValue);
	int32_t index = 0;
	double value = 0.;
	// Reads the raw bytes at fixed offsets, the index at 12 and the value at 16, so a changed
	// field order fails even though StepRecord itself would still read back correctly.
	std::memcpy (&index, bytes->data () + 12, 4);
	std::memcpy (&value, bytes->data () + 16, 8);
	EXPECT_EQ (index, 6);
	EXPECT_EQ (value, 0.25);
	// The step's own parameter, then the engine's refresh signal; hidden ids take no gestures.
	EXPECT_EQ (edits (), (std::vector<std::string> {"perform 19 0.25", "perform 13 0.25"}));
	handler->clear ();
	// Step 6 used id 19 = 13 + 6. Step 0's own id is 13, the same as the signal's, so one line is
	// expected instead of two.
	press (onBar (0, 0));
	release (onBar (0, 0));
	EXPECT_EQ (edits (), (std::vector<std::string> {"perform 13 1"}));
}

TEST_F (SequencerPage, TheTooltipNamesTheValueOnTheLaneShown)
{
	const TimeBase base {44100., 120.};
	struct Case
	{
		int step;
		double value;
		int lane;
		bool synced;
		const char* text;
		double width;
	};
	// Steps count from zero here and from one in the text. Synced 0.55 falls back to the 1/8
	// entry, and lane 9, which has no value text, yields the bare prefix.
	const Case cases[] = {
	    {0, 0.25, 0, true, "step1 : D:100% W:50%", 160}, {2, 0.5, 1, true, "step3 : -6.021 dB", 120},
	    {2, 0., 1, true, "step3 : -inf dB", 120},        {4, 0.5, 2, false, "step5 : 256.825 ms", 130},
	    {4, 0.55, 2, true, "step5 : 1/8 BAR", 130},      {5, 0.257, 3, true, "step6 : 25%", 100},
	    {6, 0.25, 4, true, "step7 : LP 50%", 120},       {6, 0.5, 4, true, "step7 : No Filter", 120},
	    {6, 0.75, 4, true, "step7 : HP 50%", 120},       {7, 0.3, 9, true, "step8 : ", 100},
	};
	for (const auto& c : cases)
	{
		const auto tooltip = StepValueText::describe (c.step, c.value, c.lane, c.synced, base);
		EXPECT_EQ (tooltip.text, c.text);
		EXPECT_EQ (tooltip.width, c.width) << c.text;
	}
}

TEST_F (SequencerPage, TheTooltipOpensLeftNearTheEdgeAndHidesAfterAPause)
{
	// Counted before the tooltip opens, as the baseline for the check at the end.
	const size_t idleTimers = loop->timerCount ();
	automate (11, 0.25);
	Pattern full {};
	full.fill (1.);
	update (fullUpdate (full, 1));
	press (onBar (31, 53)); // the middle row: 0.5, which is -6.021 dB
	release (onBar (31, 53));
	SimpleDisplay* tooltip = editor->getStepValuePopup ();
	EXPECT_TRUE (tooltip->isVisible ());
	EXPECT_EQ (tooltip->getText (), "step32 : -6.021 dB");
	// Opened to the right, the box would run from 600 to 720, past the 600 px panel, so it ends at
	// the bar's left edge instead: 461.25 to 581.25.
	EXPECT_EQ (tooltip->getViewSize (), CRect (18.75 * 31 - 120, 60, 18.75 * 31, 84));
	frame ()->setZoom (0.75); // the flip compares with the panel's own width at any zoom
	press (onBar (2, 10));
	release (onBar (2, 10));
	// With room to spare it starts at the bar's right edge: 56.25 to 176.25.
	EXPECT_EQ (tooltip->getViewSize (), CRect (18.75 * 3, 60, 18.75 * 3 + 120, 84));
	// The pause counts from the second press and must end after 1100 ms but no later than 1250 ms.
	loop->advance (1100);
	EXPECT_TRUE (tooltip->isVisible ());
	loop->advance (150);
	EXPECT_FALSE (tooltip->isVisible ());
	EXPECT_EQ (loop->timerCount (), idleTimers); // the one-shot timer is gone again
}

// Row is the entry's position in the menu. The shown pattern matters only to Invert and Reverse;
// the other shapes ignore it.
struct PatternCase
{
	const char* what;
	int row;
	std::function<double (int step, const Pattern& shown)> expected;
};

TEST_F (SequencerPage, EveryPatternEntrySendsThirtyTwoStepsThenTheSignal)
{
	Pattern shown {};
	// Sevenths repeat unevenly over 32 steps, so Reverse differs from the input. They are also
	// inexact in binary, and the float rounding of a bar exceeds the 1e-12 tolerance, hence the
	// float casts in Invert and Reverse.
	for (int i = 0; i < 32; ++i)
		shown[size_t (i)] = (i % 7) / 7.;
	const PatternCase cases[] = {
	    {"Ramp Up", 0, [] (int i, const Pattern&) { return i / 31.; }},
	    {"Ramp Down", 1, [] (int i, const Pattern&) { return 1. - i / 31.; }},
	    {"Triangle", 2, [] (int i, const Pattern&) { return i <= 15 ? i / 15. : 1. - (i - 16) / 15.; }},
	    {"Sinus", 3, [] (int i, const Pattern&) { return 0.5 - 0.5 * std::cos (2. * M_PI * i / 32.); }},
	    {"Dirac Train", 4, [] (int i, const Pattern&) { return i % 2 == 0 ? 1. : 0.; }},
	    {"Invert", 5, [] (int i, const Pattern& s) { return double (1.f - float (s[size_t (i)])); }},
	    {"Reverse", 6, [] (int i, const Pattern& s) { return double (float (s[size_t (31 - i)])); }},
	};
	for (const auto& pattern : cases)
	{
		// The previous entry has replaced the steps, so the input is put back for each case.
		// Clearing comes after it and before the choice, so that only the choice's own output is
		// counted.
		update (fullUpdate (shown));
		sent.clear ();
		handler->clear ();
		choose (pattern.row);
		const auto records = stepRecords ();
		ASSERT_EQ (records.size (), 32u) << pattern.what;
		for (int i = 0; i < 32; ++i)
		{
			EXPECT_EQ (records[size_t (i)].stepIndex, i) << pattern.what;
			EXPECT_NEAR (records[size_t (i)].stepValue, pattern.expected (i, shown), 1e-12)
			    << pattern.what << " step " << i;
		}
		// A whole pattern ends in one signal of 1, whatever its last step is; Ramp Down ends on 0
		// and still sends 1. The steps' own parameters are not sent.
		EXPECT_EQ (edits (), (std::vector<std::string> {"perform 13 1"})) << pattern.what;
		EXPECT_FALSE (editor->getPatternMenu ()->isVisible ()) << pattern.what;
	}
}

TEST_F (SequencerPage, PatternShapesHaveTheirLandmarks)
{
	Pattern out {};
	const Pattern none {};
	ASSERT_TRUE (PatternOperations::compute (PatternOperations::RampUp, none, out));
	// The ramp divides by 31, not 32, so that the last step reaches exactly 1.
	EXPECT_DOUBLE_EQ (out[1], 1. / 31.);
	ASSERT_TRUE (PatternOperations::compute (PatternOperations::Triangle, none, out));
	// The peak is two steps wide: 15 ends the rise and 16 starts the fall, which reaches 0 at 31.
	EXPECT_EQ (out[15], 1.);
	EXPECT_EQ (out[16], 1.);
	EXPECT_EQ (out[31], 0.);
	ASSERT_TRUE (PatternOperations::compute (PatternOperations::Sinus, none, out));
	// The sine divides by 32, so step 31 stops one step short of the full cycle and is not quite
	// 0.
	EXPECT_NEAR (out[31], 0.009607, 1e-6);
	EXPECT_NEAR (out[16], 1., 1e-12);
	// Clear has no shape to compute, and neither has an unknown number; both answer false.
	EXPECT_FALSE (PatternOperations::compute (PatternOperations::Clear, none, out));
	EXPECT_FALSE (PatternOperations::compute (42, none, out));
}

TEST_F (SequencerPage, CopyOnOneLanePastesOntoTheLaneShownAtPasteTime)
{
	Pattern volume {};
	for (int i = 0; i < 32; ++i)
		volume[size_t (i)] = i % 3 == 0 ? 1. : 0.25;
	automate (11, 0.25);
	update (fullUpdate (volume, 1));
	sent.clear ();
	choose (9); // Paste before any Copy: nothing
	EXPECT_TRUE (sent.all ().empty ());
	choose (8); // Copy: nothing sent
	EXPECT_TRUE (sent.all ().empty ());
	automate (11, 1.); // Filter, and no block has passed it on
	choose (9);
	const auto records = stepRecords ();
	ASSERT_EQ (records.size (), 32u);
	for (int i = 0; i < 32; ++i)
	{
		// The value 1 is lane 4, sent as 5: the target is the lane selected when pasting, not the
		// one copied from.
		EXPECT_EQ (records[size_t (i)].lanePlusOne, 5) << i;
		EXPECT_EQ (records[size_t (i)].stepValue, float (volume[size_t (i)])) << i;
	}
}

TEST_F (SequencerPage, ClearSendsTheShownLaneAndShiftClearsEveryLane)
{
	automate (11, 0.75);
	press (CPoint (512, kPageTop + 122));
	release (CPoint (512, kPageTop + 122));
	const auto clears = sent.named (Ondrel3Messages::kClearAutomation);
	ASSERT_EQ (clears.size (), 1u);
	EXPECT_EQ (clears[0]->id, Ondrel3Messages::kIntMessage);
	// 0.75 is lane 3, and this message carries it counted from zero, unlike the lanePlusOne of a
	// step record.
	EXPECT_EQ (std::get<int64_t> (clears[0]->attributes.at (Ondrel3Messages::kClearLane)), 3);
	press (CPoint (512, kPageTop + 122), kLButton | kShift);
	release (CPoint (512, kPageTop + 122), kLButton | kShift);
	EXPECT_EQ (sent.count (Ondrel3Messages::kClearAllAutomation), 1u);
	// Still one: with Shift the button sends the message for all lanes instead of the single-lane
	// one, not in addition to it.
	EXPECT_EQ (sent.count (Ondrel3Messages::kClearAutomation), 1u);
	sent.clear ();
	choose (7); // the menu's Clear
	EXPECT_EQ (sent.count (Ondrel3Messages::kClearAutomation), 1u);
	// Clear goes out as a single message, not as 32 steps of value 0.
	EXPECT_TRUE (stepRecords ().empty ());
}

TEST_F (SequencerPage, TheMenuOpensInsideThePanelOnlyOverTheBandAndNotOverTheSettings)
{
	press (CPoint (550, 80), kRButton);
	Menu* menu = editor->getPatternMenu ();
	ASSERT_NE (menu, nullptr);
	// The menu is 100 px wide and would reach 650 from x = 550, so it opens leftwards from the
	// pointer.
	EXPECT_EQ (menu->getViewSize (), CRect (450, 80, 550, 288)); // flipped even when first built
	EXPECT_EQ (menu->name, "StepSeq");
	EXPECT_EQ (menu->getItemCount (), 10);
	press (CPoint (200, 100), kRButton);
	EXPECT_EQ (menu->getViewSize (), CRect (200, 100, 300, 308));
	for (double y : {5., 10., 158., 200.})
	{
		press (CPoint (100, y), kRButton);
		// These heights lie outside the band. A press that counted would move the menu's left edge
		// to 100, so 200 shows it was ignored.
		EXPECT_EQ (menu->getViewSize ().left, 200.) << y;
	}
	press (CPoint (20, 400)); // a left press elsewhere closes it
	EXPECT_FALSE (menu->isVisible ());
	editor->showSettings ();
	press (CPoint (100, 80), kRButton);
	EXPECT_FALSE (menu->isVisible ());
}

TEST_F (SequencerPage, ADoubleClickOnARowDoesNotReachTheBarBeneath)
{
	const float before = bar (12);
	press (CPoint (220, 60), kRButton);
	const CPoint row (240, 60 + 2 + 4 * 20 + 10); // Dirac Train, over step 12
	moveTo (row, 0);
	press (row);
	release (row);
	// The first click has already chosen the row and closed the menu, so this second press arrives
	// with only the bar beneath it.
	press (row, kLButton | kDoubleClick);
	release (row);
	EXPECT_EQ (bar (12), before);
	// The 32 records belong to the one menu choice; a bar edit by the second click would add
	// another.
	EXPECT_EQ (stepRecords ().size (), 32u);
}

TEST_F (SequencerPage, AFullUpdateSetsBarsPointsGreyRecallAndSpeed)
{
	ParamSequencerData data;
	data.updateKind = ParamSequencerData::kFullUpdate;
	for (int i = 0; i < 32; ++i)
		data.tracks[0].stepValue[i] = i / 31.;
	data.tracks[0].speed = 0.25;
	data.tracks[0].empty = 0;
	data.tracks[0].automationActive = 0; // Suspended
	data.tracks[2].empty = 0;
	data.tracks[2].automationActive = 1; // Active
	update (data);
	EXPECT_FLOAT_EQ (bar (31), 1.f);
	EXPECT_FLOAT_EQ (bar (1), float (1. / 31.));
	EXPECT_EQ (editor->getSpeedSelector ()->getCurrentText (), "/4");
	EXPECT_EQ (editor->getAutomationPoint (0)->getState (), AutomationPoint::kSuspended);
	EXPECT_EQ (editor->getAutomationPoint (1)->getState (), AutomationPoint::kEmpty);
	EXPECT_EQ (editor->getAutomationPoint (2)->getState (), AutomationPoint::kActive);
	// Lane 0 is the one shown and it is suspended, not empty, so its bars are drawn faded and
	// Recall is lit.
	EXPECT_FLOAT_EQ (editor->getSliderContainer ()->getAlphaValue (), 0.375f);
	EXPECT_TRUE (editor->getRecallButton ()->isOn ());
	EXPECT_TRUE (handler->edits ().empty ()); // display only
}

TEST_F (SequencerPage, AStepTickMovesOnlyThePlayingStepAndActivePoints)
{
	ParamSequencerData data;
	data.updateKind = ParamSequencerData::kStepTick;
	// Values for the lane shown that a tick must not copy into the bars.
	for (int i = 0; i < 32; ++i)
		data.tracks[0].stepValue[i] = 0.9;
	data.tracks[0].currentStep = 5;
	data.tracks[2].automationActive = 1;
	data.tracks[2].stepValue[9] = 0.8;
	data.tracks[2].currentStep = 9;
	ParamSequencerData full;
	full.updateKind = ParamSequencerData::kFullUpdate;
	full.tracks[2].automationActive = 1;
	full.tracks[2].empty = 0;
	// The full update goes first, because it makes track 2's point active; the tick sent after it
	// moves that point only then.
	update (full);
	const float shown = bar (5);
	update (data);
	EXPECT_TRUE (editor->getStepSlider (5)->isCurrentStep ());
	EXPECT_EQ (bar (5), shown);
	// The point takes the value at its track's own current step, tracks[2].stepValue[9] = 0.8.
	// Point 0 is empty and stays at 0 despite the 0.9 sent for it.
	EXPECT_FLOAT_EQ (editor->getAutomationPoint (2)->getValue (), 0.8f);
	EXPECT_EQ (editor->getAutomationPoint (0)->getValue (), 0.f);
	// Just outside the range on both sides, and further out. The first of these must also take the
	// mark off step 5.
	for (int32_t outside : {-1, 32, 40, -7})
	{
		data.tracks[0].currentStep = outside;
		update (data);
		for (int i = 0; i < 32; ++i)
			EXPECT_FALSE (editor->getStepSlider (i)->isCurrentStep ()) << outside << " " << i;
	}
}

TEST_F (SequencerPage, TheSelectorArrowsChooseTheLaneAndRecallActsOnce)
{
	// One press moves from lane 0 to lane 1, a quarter of the parameter's range.
	press (CPoint (42 + 115, kPageTop + 112 + 15)); // lower half of the lane selector's arrows
	EXPECT_EQ (edits (), (std::vector<std::string> {"perform 11 0.25"}));
	EXPECT_EQ (editor->selectedTrack (), 1);
	handler->clear ();
	const CPoint recall (582, kPageTop + 122);
	press (recall);
	release (recall);
	EXPECT_EQ (edits (), (std::vector<std::string> {"perform 46 1"}));
	// The click alone does not light the button; the processor's update does that below.
	EXPECT_FALSE (editor->getRecallButton ()->isOn ());
	ParamSequencerData suspended;
	suspended.updateKind = ParamSequencerData::kFullUpdate;
	// Track 3 holds steps but is not active, which lights Recall even though lane 1 is the one
	// shown.
	suspended.tracks[3].empty = 0;
	update (suspended);
	ASSERT_TRUE (editor->getRecallButton ()->isOn ());
	handler->clear ();
	press (recall);
	release (recall);
	// The value sent is the opposite of the lit state: 1 when unlit, 0 when lit.
	EXPECT_EQ (edits (), (std::vector<std::string> {"perform 46 0"}));
}

} // namespace
} // namespace ondrel3::editortest
