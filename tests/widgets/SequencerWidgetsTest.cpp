// The sequencer page's widgets worked through a frame's mouse events: the step bars and their
// container's gestures, the lane and speed selector, the pattern menu.
#include "widgets/DropdownSpin.h"
#include "widgets/Menu.h"
#include "widgets/SliderContainer.h"
#include "widgets/StepSlider.h"

#include "gui/cframe.h"
#include "gui/cvstguitimer.h"

#include "host/RunLoop.h"
#include "gui/vst3/hostrunloop.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

using namespace VSTGUI;

namespace {

// Records what the controls report, for both the bars and the selector. Begins and ends are
// counted apart, so a test can check that each gesture that was opened was also closed.
struct Reports : public IControlListener
{
	void valueChanged (CControl* control) override { values.push_back ({control->getTag (), control->getValue ()}); }
	void controlBeginEdit (CControl*) override { ++begins; }
	void controlEndEdit (CControl*) override { ++ends; }
	std::vector<std::pair<int32_t, float>> values;
	int begins {0};
	int ends {0};
};

/** A frame holding a 600 x 107 container of 32 bars, tags 0..31, all at 0.5. */
class StepBars : public ::testing::Test
{
protected:
	void SetUp () override
	{
		frame = owned (new CFrame (CRect (0, 0, 600, 107), nullptr));
		bars = new SliderContainer (CRect (0, 0, 600, 107));
		for (int i = 0; i < 32; ++i)
		{
			// 600 / 32 = 18.75, so the bars fill the container without gaps and bar i starts at
			// 18.75 * i.
			auto* bar = new StepSlider (CRect (18.75 * i, 0, 18.75 * (i + 1), 107), &reports, i);
			bar->setValue (0.5f);
			bars->addSlider (bar);
		}
		frame->addView (bars);
	}

	float value (int step) const { return bars->getSlider (step)->getValue (); }
	// A point 9 pixels into the bar, close to its middle (9.375), so that it cannot fall on a
	// neighbour.
	CPoint at (int step, double y) const { return CPoint (18.75 * step + 9, y); }
	void press (CPoint where, int32_t buttons = kLButton)
	{
		frame->platformOnMouseDown (where, CButtonState (buttons));
	}
	void move (CPoint where, int32_t buttons = kLButton)
	{
		// The held buttons go along with each move, since a drag is recognised by them.
		frame->platformOnMouseMoved (where, CButtonState (buttons));
	}
	void release (CPoint where, int32_t buttons = kLButton)
	{
		frame->platformOnMouseUp (where, CButtonState (buttons));
	}

	// Declared before the frame and so destroyed after it: the controls never outlive their
	// listener.
	Reports reports;
	SharedPointer<CFrame> frame;
	// Borrowed: the frame owns the container after addView.
	SliderContainer* bars {nullptr};
};

TEST_F (StepBars, AClickSetsTheHeightUnderThePointer)
{
	struct Click
	{
		const char* what;
		double y;
		int32_t buttons;
		float expected;
	};
	// The 107 rows are numbered 0 to 106, so the value is 1 - y / 106: row 53 gives 0.5. With
	// Control or a double click the height must not count: rows 10 and 80 would give about 0.91
	// and 0.25, not 0.5 and 1.
	const Click clicks[] = {
	    {"top row", 0, kLButton, 1.f},
	    {"middle row", 53, kLButton, 0.5f},
	    {"bottom row", 106, kLButton, 0.f},
	    {"Control-click", 10, kLButton | kControl, 0.5f},
	    {"double click", 80, kLButton | kDoubleClick, 1.f},
	};
	for (const auto& click : clicks)
	{
		// Starts from a value that none of the clicks expects, so each one has to change the bar.
		bars->getSlider (3)->setValue (0.25f);
		press (at (3, click.y), click.buttons);
		release (at (3, click.y), click.buttons);
		EXPECT_FLOAT_EQ (value (3), click.expected) << click.what;
	}
	EXPECT_EQ (reports.begins, reports.ends);
}

TEST_F (StepBars, EachWheelNotchMovesOnePixel)
{
	frame->platformOnWheel (at (7, 50), kMouseWheelAxisY, 1.f, CButtonState ());
	// A notch is one part in 107, the bar's full height, while a click divides by 106. One notch
	// up and two down end one step below the middle.
	EXPECT_FLOAT_EQ (value (7), 0.5f + 1.f / 107.f);
	frame->platformOnWheel (at (7, 50), kMouseWheelAxisY, -1.f, CButtonState ());
	frame->platformOnWheel (at (7, 50), kMouseWheelAxisY, -1.f, CButtonState ());
	EXPECT_FLOAT_EQ (value (7), 0.5f - 1.f / 107.f);
	// Each notch is a complete edit of its own, with its begin and end.
	EXPECT_EQ (reports.begins, 3);
	EXPECT_EQ (reports.ends, 3);
}

TEST_F (StepBars, DraggingPaintsEveryBarItCrosses)
{
	press (at (0, 20));
	// One move for each bar, all at row 20, so the six bars end at 1 - 20 / 106, about 0.81.
	for (int step = 1; step <= 5; ++step)
		move (at (step, 20));
	release (at (5, 20));
	for (int step = 0; step <= 5; ++step)
		EXPECT_FLOAT_EQ (value (step), 1.f - 20.f / 106.f) << step;
	EXPECT_FLOAT_EQ (value (6), 0.5f);
	// With Control held the drag paints the middle.
	bars->getSlider (8)->setValue (0.9f);
	// Bar 8 is only entered by the drag. Without Control it would get about 0.81 from row 20, so
	// 0.5 shows that the key also works on bars reached later.
	press (at (7, 20), kLButton | kControl);
	move (at (8, 20), kLButton | kControl);
	release (at (8, 20), kLButton | kControl);
	EXPECT_FLOAT_EQ (value (8), 0.5f);
	EXPECT_EQ (reports.begins, reports.ends);
}

TEST_F (StepBars, TheRightButtonErasesOnlyOnceTheDragHasMoved)
{
	press (at (2, 50), kRButton);
	// Two pixels across and one down is still too little to count as a drag.
	move (CPoint (at (2, 50).x + 2, 51), kRButton);
	EXPECT_FLOAT_EQ (value (2), 0.5f); // a right click opening the menu changes nothing
	// The first move is 20 pixels above the press, which starts the erasing, and the bar that was
	// pressed is erased as well. The result is 0 and not the pointer's height, which would be
	// about 0.72.
	for (int step = 2; step <= 6; ++step)
		move (at (step, 30), kRButton);
	release (at (6, 30), kRButton);
	for (int step = 2; step <= 6; ++step)
		EXPECT_FLOAT_EQ (value (step), 0.f) << step;
	EXPECT_FLOAT_EQ (value (7), 0.5f);
}

TEST_F (StepBars, ShiftDragLiftsThePatternByThePointersTravelAndRestoresClippedShapes)
{
	// Bar 0 stands higher than the others, so it is the one to hit the top when everything is
	// lifted.
	bars->getSlider (0)->setValue (0.9f);
	const int32_t shift = kLButton | kShift;
	press (at (10, 60), shift);
	move (at (10, 59), shift); // the first pixel moves everything by one pixel, no jump
	EXPECT_NEAR (value (5), 0.5f + 1.f / 106.f, 1e-6);
	// The travel counts from the press: 21.2 pixels up are 0.2, so 0.5 becomes 0.7, while bar 0
	// would reach 1.1 and is held at 1.
	move (at (20, 60 - 0.2 * 106), shift); // crossing bars changes nothing but the travel
	EXPECT_NEAR (value (5), 0.7f, 1e-6);
	EXPECT_FLOAT_EQ (value (0), 1.f);
	// Back at the height of the press the travel is 0, and bar 0 must return to 0.9. Adding each
	// move to the clipped value would leave it at 0.8, so the values from the press have to be
	// kept during the drag.
	move (at (3, 60), shift);
	EXPECT_NEAR (value (0), 0.9f, 1e-6);
	EXPECT_NEAR (value (5), 0.5f, 1e-6);
	release (at (3, 60), shift);
	EXPECT_EQ (reports.begins, reports.ends);
}

TEST_F (StepBars, ShiftControlClickResetsAllThirtyTwoAndReportsEach)
{
	// No step of this ramp is exactly 0.5 (15 / 31 and 16 / 31 lie on either side), so the reset
	// has to change all the bars.
	for (int step = 0; step < 32; ++step)
		bars->getSlider (step)->setValue (step / 31.f);
	press (at (4, 10), kLButton | kShift | kControl);
	release (at (4, 10), kLButton | kShift | kControl);
	int reported = 0;
	for (const auto& [tag, reportedValue] : reports.values)
		reported += reportedValue == 0.5f ? 1 : 0;
	// Exactly 32 also shows that setting the bars to 0.5 in SetUp was not reported; otherwise
	// there would be 64.
	EXPECT_EQ (reported, 32);
	for (int step = 0; step < 32; ++step)
		EXPECT_FLOAT_EQ (value (step), 0.5f) << step;
	EXPECT_EQ (reports.begins, reports.ends);
}

TEST_F (StepBars, TheLoopColourAndGreyOut)
{
	bars->setCurrentLoopColor (1.f);
	EXPECT_EQ (bars->getSlider (0)->getBarColor (), CColor (57, 181, 74, 255));
	bars->setGrayOut (true);
	EXPECT_FLOAT_EQ (bars->getAlphaValue (), 0.375f);
	// Greying out must be reversible: the container returns to full opacity.
	bars->setGrayOut (false);
	EXPECT_FLOAT_EQ (bars->getAlphaValue (), 1.f);
}

/** A selector in a frame of its own. */
class Selector : public ::testing::Test
{
protected:
	// Can be called again within a test: the new frame replaces the old one, which is released
	// with its selector, while the recorded reports are kept.
	void make (std::vector<std::string> entries)
	{
		frame = owned (new CFrame (CRect (0, 0, 400, 300), nullptr));
		spin = new DropdownSpin (CRect (10, 10, 130, 30), &reports, 11);
		for (const auto& entry : entries)
			spin->addItem (entry);
		frame->addView (spin);
	}
	void clickArrow (bool upper)
	{
		// The arrows sit at the right end. The selector spans 10 to 30 vertically, so 14 is in its
		// upper half and 26 in its lower half.
		const CPoint where (125, upper ? 14 : 26);
		frame->platformOnMouseDown (where, CButtonState (kLButton));
		frame->platformOnMouseUp (where, CButtonState (kLButton));
	}

	Reports reports;
	SharedPointer<CFrame> frame;
	DropdownSpin* spin {nullptr};
};

TEST_F (Selector, ArrowsStepOneEntryAndReport)
{
	make ({"DRY/WET", "VOLUME", "TIME", "FEEDBACK", "FILTER"});
	// With five entries an entry is a quarter of the range: 0.5 is index 2, and the lower arrow
	// goes on to index 3, which is reported as 0.75.
	spin->setValue (0.5f);
	EXPECT_EQ (spin->getCurrentText (), "TIME");
	EXPECT_TRUE (reports.values.empty ());
	clickArrow (false);
	EXPECT_EQ (spin->getCurrentText (), "FEEDBACK");
	ASSERT_EQ (reports.values.size (), 1u);
	EXPECT_FLOAT_EQ (reports.values[0].second, 0.75f);
	EXPECT_EQ (reports.begins, 1);
	EXPECT_EQ (reports.ends, 1);
}

TEST_F (Selector, StaysAtTheEndsWithoutReporting)
{
	make ({"/8", "/4", "/2", "x1"});
	clickArrow (true);
	EXPECT_EQ (spin->getCurrentText (), "/8");
	spin->setValue (1.f);
	// A negative notch goes towards the end of the list and a positive one towards its start, so
	// this one has nowhere to go from the last entry.
	frame->platformOnWheel (CPoint (50, 20), kMouseWheelAxisY, -1.f, CButtonState ());
	EXPECT_EQ (spin->getCurrentText (), "x1");
	EXPECT_TRUE (reports.values.empty ());
	frame->platformOnWheel (CPoint (50, 20), kMouseWheelAxisY, 1.f, CButtonState ());
	EXPECT_EQ (spin->getCurrentText (), "/2");
}

TEST_F (Selector, ThePopUpListChoosesAnEntry)
{
	make ({"/8", "/4", "/2", "x1"});
	// A click left of the arrows opens the list as the frame's modal view, which then receives the
	// next click.
	frame->platformOnMouseDown (CPoint (40, 20), CButtonState (kLButton));
	frame->platformOnMouseUp (CPoint (40, 20), CButtonState (kLButton));
	CView* list = frame->getModalView ();
	ASSERT_NE (list, nullptr);
	// The list opens 5 pixels below the selector's left edge; rows are 20 high after a 2-pixel margin.
	EXPECT_EQ (list->getViewSize ().getTopLeft (), CPoint (10, 35));
	// The middle of the third row: the margin, two full rows and half a row. Its index 2 of 0 to 3
	// is reported as 2 / 3.
	const CPoint third (list->getViewSize ().left + 20, list->getViewSize ().top + 2 + 2 * 20 + 10);
	frame->platformOnMouseDown (third, CButtonState (kLButton));
	frame->platformOnMouseUp (third, CButtonState (kLButton));
	EXPECT_EQ (spin->getCurrentText (), "/2");
	ASSERT_EQ (reports.values.size (), 1u);
	EXPECT_FLOAT_EQ (reports.values.back ().second, 2.f / 3.f);
	EXPECT_EQ (reports.begins, reports.ends);
}

TEST_F (Selector, KeepsItsEntryOnBadValuesAndTooFewEntries)
{
	make ({"DRY/WET", "VOLUME", "TIME"});
	spin->setValue (0.5f);
	for (float bad : {-0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN ()})
		spin->setValue (bad);
	EXPECT_EQ (spin->getIndex (), 1);
	// With a single entry the count less one is 0, so there is no step between entries. The arrow,
	// the wheel and a new value must all leave it in place without a report.
	make ({"ONLY"});
	clickArrow (false);
	frame->platformOnWheel (CPoint (50, 20), kMouseWheelAxisY, -1.f, CButtonState ());
	spin->setValue (1.f);
	EXPECT_EQ (spin->getCurrentText (), "ONLY");
	EXPECT_TRUE (reports.values.empty ());
}

/** A ten-row menu in a frame, its timers on a stepped loop. */
class PatternMenuWidget : public ::testing::Test
{
protected:
	void SetUp () override
	{
		// Timers are registered with this run loop, so it has to be in place before the frame and
		// the menu exist.
		X11::RunLoop::init (owned (new Steinberg::Vst::HostRunLoop (loop)));
		frame = owned (new CFrame (CRect (0, 0, 600, 430), nullptr));
		// The callback reads the row from hoverIndex, so a selection depends on the last pointer
		// move before the click.
		menu =
		    new Menu (CRect (100, 50, 200, 258), [this] (Menu* chosen) { selections.push_back (chosen->hoverIndex); });
		for (int i = 0; i < 10; ++i)
			menu->addItem ("row " + std::to_string (i));
		frame->addView (menu);
	}
	void TearDown () override
	{
		// The frame goes first, while the run loop is still there for the menu's timer to be taken
		// off.
		frame = nullptr;
		X11::RunLoop::exit ();
	}
	void hover (double y)
	{
		// Platform events are in zoomed pixels, while the tests give positions in the menu's own
		// unzoomed coordinates.
		frame->platformOnMouseMoved (CPoint (150 * frame->getZoom (), y * frame->getZoom ()), CButtonState ());
	}

	// Time passes only through advance, so the tests of the hide delay need no real waiting.
	Steinberg::IPtr<ondrel3::host::RunLoop> loop {Steinberg::owned (new ondrel3::host::RunLoop)};
	SharedPointer<CFrame> frame;
	Menu* menu {nullptr};
	std::vector<int32_t> selections;
};

TEST_F (PatternMenuWidget, PicksTheRowUnderThePointerAtEveryZoomWithinItsRows)
{
	for (double zoom : {1., 0.75, 2.})
	{
		frame->setZoom (zoom);
		// 300 lies below the menu's bottom edge at 258 and must leave the last row chosen; 50 is
		// the top edge itself and must lead back to row 0.
		const std::pair<double, int32_t> rows[] = {{52, 0}, {95, 2}, {249, 9}, {300, 9}, {50, 0}};
		for (auto [y, row] : rows)
		{
			hover (y);
			EXPECT_EQ (menu->hoverIndex, row) << "zoom " << zoom << " y " << y;
		}
	}
	// One past the last row and one before the first: both give a placeholder item and do not read
	// outside the list.
	EXPECT_EQ (menu->getItem (10).text, "Out Of Range");
	EXPECT_EQ (menu->getItem (-1).text, "Out Of Range");
}

TEST_F (PatternMenuWidget, OnlyALeftClickSelectsModifiersOrNot)
{
	hover (95);
	// Of the three presses only the last, left with Shift, may select, so row 2 is recorded once.
	for (int32_t buttons : {int32_t (kRButton), int32_t (kMButton), kLButton | kShift})
		frame->platformOnMouseDown (CPoint (150, 95), CButtonState (buttons));
	EXPECT_EQ (selections, std::vector<int32_t> {2});
}

TEST_F (PatternMenuWidget, HidesThreeHundredMillisecondsAfterThePointerLeavesUnlessItComesBack)
{
	hover (95);
	frame->platformOnMouseMoved (CPoint (400, 95), CButtonState ()); // out
	loop->advance (200);
	// Coming back after 200 ms has to cancel the countdown. If it went on, the menu would be gone
	// within the 400 ms that follow.
	hover (95); // back in time
	loop->advance (400);
	EXPECT_TRUE (menu->isVisible ());
	frame->platformOnMouseMoved (CPoint (400, 95), CButtonState ());
	// A little more than the 300 ms delay, so the timer is certainly due.
	loop->advance (320);
	EXPECT_FALSE (menu->isVisible ());
	// Shown again, it does not vanish on a timer started before.
	frame->platformOnMouseMoved (CPoint (400, 95), CButtonState ());
	menu->setVisible (true);
	EXPECT_FALSE (menu->isHideTimerRunning ());
}

} // namespace
