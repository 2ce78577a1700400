// The settings page's widgets worked through a frame: the view-size drop-down and the mini slider.
#include "widgets/DropDown2.h"
#include "widgets/MiniSlider.h"

#include "gui/cframe.h"

#include <gtest/gtest.h>

#include <limits>

using namespace VSTGUI;

namespace {

// Records the reported values in order, so a test can also see when nothing was reported.
struct Reports : public IControlListener
{
	void valueChanged (CControl* control) override { values.push_back (control->getValue ()); }
	std::vector<float> values;
};

class ViewSizeDropDown : public ::testing::Test
{
protected:
	void SetUp () override
	{
		frame = owned (new CFrame (CRect (0, 0, 600, 430), nullptr));
		dropDown = new DropDown2 (CRect (416, 108, 476, 132), &reports, 0);
		// The values follow the order of adding and not the percentages: 75% comes last and so has
		// the value 1.
		for (const char* entry : {"100%", "150%", "200%", "75%"})
			dropDown->addItem (entry, 0);
		frame->addView (dropDown);
	}
	// The height is measured from the top of the closed box: 0 to 24 is the box itself, and each
	// row of the open list takes another 24.
	void click (double yBelowTop)
	{
		const CPoint where (440, 108 + yBelowTop);
		frame->platformOnMouseDown (where, CButtonState (kLButton));
		frame->platformOnMouseUp (where, CButtonState (kLButton));
	}
	std::string shown () const { return dropDown->getItemName (dropDown->getSelected ()); }

	Reports reports;
	SharedPointer<CFrame> frame;
	DropDown2* dropDown {nullptr};
};

TEST_F (ViewSizeDropDown, OpensItsListBelowAndARowChooses)
{
	click (5);
	EXPECT_TRUE (dropDown->isOpen ());
	// The view itself grows to hold the list: the box and four rows, 5 * 24 = 120.
	EXPECT_EQ (dropDown->getHeight (), 120.);
	click (30);
	EXPECT_FALSE (dropDown->isOpen ());
	EXPECT_EQ (dropDown->getHeight (), 24.);
	EXPECT_EQ (reports.values, std::vector<float> {0.f});
	click (5);
	// 100 falls in the fourth row (96 to 120), index 3, which is reported as 3 / 3 = 1.
	click (100);
	EXPECT_EQ (shown (), "75%");
	EXPECT_EQ (reports.values.back (), 1.f);
	click (5);
	click (5); // the box itself only folds
	EXPECT_EQ (reports.values.size (), 2u);
}

TEST_F (ViewSizeDropDown, DisplayUpdatesAndTheWheelWithinTheEntries)
{
	// 0.5 * 3 = 1.5 is cut to index 1, which shows 150%.
	dropDown->setValue (0.5f);
	EXPECT_EQ (shown (), "150%");
	EXPECT_TRUE (reports.values.empty ());
	for (float bad : {std::numeric_limits<float>::quiet_NaN (), -0.5f, 7.f})
		dropDown->setValue (bad);
	EXPECT_EQ (shown (), "150%");
	dropDown->setValueByName ("200%");
	EXPECT_EQ (dropDown->getSelected (), 2);
	// An unknown name keeps the current choice and does not fall back to the first entry.
	dropDown->setValueByName ("300%");
	EXPECT_EQ (dropDown->getSelected (), 2);
	dropDown->setValue (0.f);
	// Already at the first entry, so an upward notch neither wraps round nor reports.
	frame->platformOnWheel (CPoint (440, 120), kMouseWheelAxisY, 1.f, CButtonState ());
	EXPECT_EQ (shown (), "100%");
	EXPECT_TRUE (reports.values.empty ());
	// A downward notch goes to index 1 of 0 to 3. It is the first thing reported: none of the
	// updates by value or name above were.
	frame->platformOnWheel (CPoint (440, 120), kMouseWheelAxisY, -1.f, CButtonState ());
	EXPECT_EQ (shown (), "150%");
	EXPECT_EQ (reports.values, std::vector<float> {1.f / 3.f});
	// 4 is one past the last index. A bad index gives a null item, or an empty name, so callers of
	// getItem have to check for null.
	EXPECT_EQ (dropDown->getItem (4), nullptr);
	EXPECT_EQ (dropDown->getItemName (-1), "");
}

TEST_F (ViewSizeDropDown, AnEmptyListShowsOnlyItsBox)
{
	dropDown->removeAllItem ();
	EXPECT_EQ (dropDown->getCurrentItem (), nullptr);
	// With no rows to show, opening must not make the view any taller.
	click (5);
	EXPECT_EQ (dropDown->getHeight (), 24.);
	click (5);
	frame->platformOnWheel (CPoint (440, 120), kMouseWheelAxisY, -1.f, CButtonState ());
	// With no entries there is no index for a value to select, so this must do nothing.
	dropDown->setValue (1.f);
	EXPECT_TRUE (reports.values.empty ());
}

TEST (MiniSlider, MapsItsHandleAcrossTheTrack)
{
	Reports reports;
	auto frame = owned (new CFrame (CRect (0, 0, 200, 40), nullptr));
	auto* slider = new MiniSlider (CRect (10, 10, 90, 26), &reports, 50);
	frame->addView (slider);
	auto press = [&] (double x, int32_t buttons = kLButton) {
		frame->platformOnMouseDown (CPoint (x, 18), CButtonState (buttons));
		frame->platformOnMouseUp (CPoint (x, 18), CButtonState (buttons));
	};
	// The handle is 6 wide, so its left edge goes to 50 - 3 = 47. It can travel 80 - 6 = 74
	// pixels, and 47 is 37 of them from the left end: a value of 0.5.
	press (50); // outside the handle: the handle centres on the click
	EXPECT_EQ (slider->getHandleRect ().left, 47.);
	EXPECT_FLOAT_EQ (slider->getValue (), 37.f / 74.f);
	// Centring would put the left edge at 86, but the last place is 90 - 6 = 84.
	press (89); // near the right end: clamped to the last place
	EXPECT_FLOAT_EQ (slider->getValue (), 1.f);
	EXPECT_EQ (slider->getHandleRect ().left, 84.);
	// Control sets the middle whatever the position; a plain click at 30 would give 17 / 74.
	press (30, kLButton | kControl);
	EXPECT_FLOAT_EQ (slider->getValue (), 0.5f);
	EXPECT_EQ (reports.values.size (), 3u);
	slider->setValue (0.f);
	EXPECT_EQ (slider->getHandleRect ().left, 10.);
	EXPECT_EQ (reports.values.size (), 3u); // display updates are not reported
	// Dragging the handle moves it by the pointer's travel.
	frame->platformOnMouseDown (CPoint (12, 18), CButtonState (kLButton));
	// The press at 12 was inside the handle (10 to 16), so it did not centre. The 20 pixels of
	// travel take the left edge from 10 to 30; centring on the pointer would give 29.
	frame->platformOnMouseMoved (CPoint (32, 18), CButtonState (kLButton));
	frame->platformOnMouseUp (CPoint (32, 18), CButtonState (kLButton));
	EXPECT_EQ (slider->getHandleRect ().left, 30.);
	EXPECT_FLOAT_EQ (slider->getValue (), 20.f / 74.f);
}

} // namespace
