// The main panel as a musician meets it: where everything sits, what the read-outs say, and how
// the panel follows values that change in the controller (host automation, loads).
#include "EditorFixture.h"

#include "gui/offscreen.h"
#include "gui/offscreenframe.h"
#include "shell/MessageNames.h"
#include "widgets/AutomationPoint.h"
#include "widgets/Button.h"
#include "widgets/Knob.h"
#include "widgets/MovingCircle.h"
#include "widgets/Oscilloscope.h"
#include "widgets/SimpleDisplay.h"
#include "widgets/TabContainer.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

namespace ondrel3::editortest {
namespace {

using VSTGUI::CRect;

// Checks the open panel against fixed figures: where views sit, the order they are drawn in, what
// the read-outs say and when anything repaints. Values enter through the controller, as host
// automation does. Controls and circle positions are checked straight after that, while the
// read-outs are checked after a call of idle. Drawing the panel clears the dirty flags, so a later
// tick can be judged by the flags it sets.
class EditorPanel : public EditorFixture
{
protected:
	std::string readout (int knob) const { return editor->getValueDisplay (knob)->getText (); }
	const CRect& rectOf (VSTGUI::CView* view) const { return view->getViewSize (); }
	/** A view's rectangle on the 600 x 430 panel, wherever it is nested. */
	CRect panelRectOf (VSTGUI::CView* view) const
	{
		CPoint topLeft = view->getViewSize ().getTopLeft ();
		view->localToFrame (topLeft);
		return CRect (topLeft.x, topLeft.y, topLeft.x + view->getWidth (), topLeft.y + view->getHeight ());
	}
	/** Draws the panel, which leaves every view clean. */
	void drawPanel () { VSTGUI::renderView (frame ()); }
};

TEST_F (EditorPanel, PlacesKnobsSwitchesReadoutsAndScopes)
{
	// The side comes from the knob as built, and the other knobs are placed from it: each starts
	// 51 pixels after the one before ends. A side of zero would make the checks below compare
	// empty rectangles.
	const VSTGUI::CCoord side = rectOf (editor->getControl (0)).getWidth ();
	ASSERT_GT (side, 0.);
	for (int tag = 0; tag < 5; ++tag)
		EXPECT_EQ (rectOf (editor->getControl (tag)),
		           CRect (26 + tag * (side + 51), 326, 26 + tag * (side + 51) + side, 326 + side))
		    << tag;
	const std::pair<int, double> switchLefts[] = {{6, 28}, {5, 122}, {9, 252}, {8, 360}, {7, 500}};
	for (const auto& [tag, left] : switchLefts)
		EXPECT_EQ (rectOf (editor->getControl (tag)), CRect (left, 409, left + 20, 429)) << tag;
	// Boxes are 86 pixels wide and 120 apart: number 4 runs from 500 to 586.
	for (int k = 0; k < 5; ++k)
		EXPECT_EQ (rectOf (editor->getValueDisplay (k)), CRect (20 + 120 * k, 383, 106 + 120 * k, 413)) << k;
	// The scopes sit inside a container of their own, so their rectangles are first turned into
	// panel coordinates.
	EXPECT_EQ (panelRectOf (editor->getScope (0)), CRect (0, 178, 600, 235));
	EXPECT_EQ (panelRectOf (editor->getScope (1)), CRect (0, 237, 600, 294));
	EXPECT_EQ (rectOf (editor->getHeader ()), CRect (0, 0, 600, 174));
	EXPECT_EQ (rectOf (editor->getSequencerContainer ()), CRect (0, 40, 600, 172));
	EXPECT_EQ (editor->getHeader ()->getSeparatorY (), 38.);
	EXPECT_EQ (rectOf (editor->getStepValuePopup ()), CRect (0, 0, 150, 24));
	EXPECT_FALSE (editor->getStepValuePopup ()->isVisible ());
	EXPECT_EQ (frame ()->getViewSize (), CRect (0, 0, 600, 430));
	EXPECT_FALSE (editor->getSettingsView ()->isVisible ());
}

TEST_F (EditorPanel, DrawsLaterChildrenAboveEarlierOnes)
{
	auto* panel = editor->getMainContainer ();
	std::vector<VSTGUI::CView*> order;
	panel->forEachChild ([&] (VSTGUI::CView* child) { order.push_back (child); });
	auto indexOf = [&] (VSTGUI::CView* view) {
		// A view that is no direct child gets the index order.size (), one past the last. That is
		// why the scopes are looked up through their parent.
		return std::find (order.begin (), order.end (), view) - order.begin ();
	};
	EXPECT_EQ (indexOf (editor->getCircle (Ondrel3Editor::kLargeA)), 0);
	auto* scopes = editor->getScope (0)->getParentView ();
	EXPECT_EQ (editor->getScope (1)->getParentView (), scopes);
	EXPECT_LT (indexOf (editor->getCircle (Ondrel3Editor::kMiddleB)), indexOf (scopes));
	EXPECT_LT (indexOf (scopes), indexOf (editor->getHeader ()));
	EXPECT_LT (indexOf (editor->getHeader ()), indexOf (editor->getControl (0)));
	EXPECT_LT (indexOf (editor->getControl (4)), indexOf (editor->getAutomationPoint (0)));
	EXPECT_LT (indexOf (editor->getAutomationPoint (4)), indexOf (editor->getValueDisplay (0)));
	EXPECT_LT (indexOf (editor->getValueDisplay (4)), indexOf (editor->getControl (6)));
	EXPECT_EQ (indexOf (editor->getStepValuePopup ()), std::ptrdiff_t (order.size ()) - 1);
}

TEST_F (EditorPanel, SecondCirclesOffsetByFilterAndFeedback)
{
	const CRect largeA = rectOf (editor->getCircle (Ondrel3Editor::kLargeA));
	const CRect middleA = rectOf (editor->getCircle (Ondrel3Editor::kMiddleA));
	// At these three points the shift is 42 x (filter - 0.5): 1 gives 21 and 0 gives -21. The list
	// ends on 0, and the second editor below relies on that value.
	const std::pair<double, double> filterOffsets[] = {{0.5, 0.}, {1., 21.}, {0., -21.}};
	for (const auto& [filter, offset] : filterOffsets)
	{
		automate (4, filter);
		EXPECT_EQ (rectOf (editor->getCircle (Ondrel3Editor::kLargeB)), CRect (largeA).offset (0, offset)) << filter;
	}
	automate (3, 1.);
	EXPECT_EQ (rectOf (editor->getCircle (Ondrel3Editor::kMiddleB)), CRect (middleA).offset (0, 10));
	// A new editor opens with the offsets of the values it finds.
	Ondrel3Editor* second = openEditor ();
	ASSERT_NE (second, nullptr);
	EXPECT_EQ (second->getCircle (Ondrel3Editor::kLargeB)->getViewSize (), CRect (largeA).offset (0, -21));
	EXPECT_EQ (second->getCircle (Ondrel3Editor::kMiddleB)->getViewSize (), CRect (middleA).offset (0, 10));
}

TEST_F (EditorPanel, ReadoutsShowTheControllersValuesOnTheFirstTick)
{
	// 0.25 leaves one side at 100 % and gives the other 2 x 0.25 = 50 %. Feedback 0.257 is cut to
	// 25 %, not rounded to 26. Filter 0.3 lies 0.2 below the middle, and twice that is LP 40%.
	automate (0, 0.25);
	automate (1, 0.);
	automate (2, 0.5);
	automate (3, 0.257);
	automate (4, 0.3);
	editor->idle ();
	EXPECT_EQ (readout (0), "100% / 50%");
	EXPECT_EQ (readout (1), "-inf dB");
	EXPECT_EQ (readout (2), "1/8 BAR"); // BPM Sync starts on
	EXPECT_EQ (readout (3), "25 %");
	EXPECT_EQ (readout (4), "LP 40%");
}

TEST_F (EditorPanel, SyncToggledAloneRewritesTheTimeOnTheNextTick)
{
	automate (2, 0.5);
	editor->idle ();
	EXPECT_EQ (readout (2), "1/8 BAR");
	// Only the switch changes here, yet the time's text depends on it, so the tick must look at
	// both values.
	automate (6, 0.);
	editor->idle ();
	// The time follows the cube of the value: 344 + 0.125 x 87856 = 11326 samples, which is
	// 256.825 ms at 44100 Hz.
	EXPECT_EQ (readout (2), "256.825 ms");
	automate (6, 1.);
	editor->idle ();
	EXPECT_EQ (readout (2), "1/8 BAR");
}

TEST_F (EditorPanel, FreeTimeFollowsTheHostsTempoAndRate)
{
	automate (6, 0.);
	automate (2, 1.);
	editor->idle ();
	EXPECT_EQ (readout (2), "2000.000 ms");
	IPtr<Steinberg::Vst::HostMessage> message = Steinberg::owned (new Steinberg::Vst::HostMessage ());
	message->setMessageID (Ondrel3Messages::kBinaryMessage);
	// 2000 ms is four beats at 120 BPM. At 90 BPM four beats last 4 x 60 / 90 = 2.666667 s,
	// whatever the sample rate.
	const TimeBaseRecord ninety {48000., 90.};
	message->getAttributes ()->setBinary (Ondrel3Messages::kTimeBase, &ninety, sizeof (ninety));
	EXPECT_EQ (controller->notify (message), Steinberg::kResultOk);
	editor->idle ();
	EXPECT_EQ (readout (2), "2666.667 ms");
}

TEST_F (EditorPanel, AnIdleTickWithNothingChangedRedrawsNothing)
{
	// The first tick writes the values and the drawing clears the flags, so whatever is dirty
	// after the second tick was set without cause.
	editor->idle ();
	drawPanel ();
	editor->idle ();
	for (int k = 0; k < 5; ++k)
		EXPECT_FALSE (editor->getValueDisplay (k)->isDirty ()) << k;
	for (int c = 0; c < Ondrel3Editor::kNumCircles; ++c)
		EXPECT_FALSE (editor->getCircle (c)->isDirty ()) << c;
	// One changed value must dirty its own read-out and leave its neighbour alone, which also
	// shows that the flags do get set.
	automate (3, 0.9);
	editor->idle ();
	EXPECT_TRUE (editor->getValueDisplay (3)->isDirty ());
	EXPECT_FALSE (editor->getValueDisplay (2)->isDirty ());
}

TEST_F (EditorPanel, HostAutomationMovesControlsAndCirclesWithoutEchoing)
{
	automate (2, 0.8);
	automate (0, 1.);
	automate (1, 0.);
	automate (9, 1.);
	// 0.2 is neither end of the switch's range and has to count as off.
	automate (6, 0.2);
	EXPECT_FLOAT_EQ (editor->getControl (2)->getValue (), 0.8f);
	EXPECT_EQ (static_cast<Knob*> (editor->getControl (2))->getCurrentFrame (), 80);
	EXPECT_TRUE (static_cast<Button*> (editor->getControl (9))->isOn ());
	EXPECT_FALSE (static_cast<Button*> (editor->getControl (6))->isOn ());
	editor->idle ();
	// Both large circles are inverted: Dry/Wet 1 shows their first frame.
	EXPECT_EQ (editor->getCircle (Ondrel3Editor::kLargeA)->getFrameIndex (), 0);
	EXPECT_EQ (editor->getCircle (Ondrel3Editor::kLargeB)->getFrameIndex (), 0);
	EXPECT_EQ (editor->getCircle (Ondrel3Editor::kMiddleA)->getFrameIndex (), 0);
	const auto* small = editor->getCircle (Ondrel3Editor::kSmall);
	// The last frame is count - 1 and the product is cut to a whole number: 101 frames would give
	// frame 80.
	EXPECT_EQ (small->getFrameIndex (), int32_t (0.8f * float (small->getFrameCount () - 1)));
	EXPECT_EQ (readout (2), "1027.800 ms"); // 344 + 0.512 x 87856 = 45326 samples
	// An automated value sent back as an edit would look to the host like the user's own move.
	EXPECT_TRUE (handler->edits ().empty ());
}

TEST_F (EditorPanel, AppliesScopeAndKnobSpeedsWhenItOpens)
{
	// Both values are set before the second editor exists, so it must read them while opening.
	automate (50, 0.5);
	automate (52, 0.5);
	Ondrel3Editor* second = openEditor ();
	ASSERT_NE (second, nullptr);
	for (int channel : {0, 1})
		EXPECT_EQ (second->getScope (channel)->getWindowLength (), 94);
	for (int tag = 0; tag < 5; ++tag)
		EXPECT_DOUBLE_EQ (static_cast<Knob*> (second->getControl (tag))->getAccelerator (), 100. / 320.);
	automate (50, 1.);
	EXPECT_EQ (second->getScope (0)->getWindowLength (), 12);
}

TEST_F (EditorPanel, AfterASecondOfSilenceNothingIsRepainted)
{
	const std::vector<int8_t> tone = [] {
		// 441 samples are 10 ms at 44100 Hz, as much as one tick of the loop below advances.
		std::vector<int8_t> bytes (441);
		for (size_t i = 0; i < bytes.size (); ++i)
			bytes[i] = int8_t (100. * std::sin (2. * M_PI * 440. * double (i) / 44100.));
		return bytes;
	}();
	const std::vector<int8_t> silence (16383, 0); // what an idle processor sends every tick
	auto paints = [&] { return VSTGUI::getOffscreenPaintStats (frame ()->getPlatformFrame ()).paints; };
	for (int tick = 0; tick < 100; ++tick)
	{
		for (int channel : {0, 1})
			editor->processOscilloscope (tone.data (), int32_t (tone.size ()), channel);
		loop->advance (10);
	}
	const auto whilePlaying = paints ();
	// 100 ticks of 10 ms make one second, so about 50 paints are due and 40 leaves some margin.
	EXPECT_GT (whilePlaying, 40); // the traces scroll at 50 frames a second
	// This second lets the tone scroll out of the traces. Its paints are not checked; only the
	// next second has to pass without one.
	for (int tick = 0; tick < 100; ++tick)
	{
		for (int channel : {0, 1})
			editor->processOscilloscope (silence.data (), int32_t (silence.size ()), channel);
		loop->advance (10);
	}
	const auto afterSilence = paints ();
	for (int tick = 0; tick < 100; ++tick)
	{
		for (int channel : {0, 1})
			editor->processOscilloscope (silence.data (), int32_t (silence.size ()), channel);
		loop->advance (10);
	}
	EXPECT_EQ (paints (), afterSilence);
}

TEST_F (EditorPanel, FeedsEachScopeItsChannel)
{
	std::vector<int8_t> loud (400, 127);
	editor->processOscilloscope (loud.data (), int32_t (loud.size ()), 1);
	// There is no scope for channel 2, so these samples must go nowhere. Had they reached scope 1,
	// its 800 samples would have made four points instead of two.
	editor->processOscilloscope (loud.data (), int32_t (loud.size ()), 2);
	EXPECT_EQ (editor->getScope (0)->getPointCount (), 0);
	// Scope Speed starts at 0: 176 samples to a point, each window closed by the sample after it.
	EXPECT_EQ (editor->getScope (1)->getPointCount (), 2);
	// Two full windows take 352 of the 400 samples, which leaves 48 in the open one.
	EXPECT_EQ (editor->getScope (1)->getWindowCount (), 400 - 2 * 176);
}

} // namespace
} // namespace ondrel3::editortest
