// The small display views: circles and the chaser choose frames, the automation point follows its
// lane's state, the tab container with no tab buttons changes nothing, the read-out draws its text.
#include "widgets/AutomationPoint.h"
#include "widgets/MovingCircle.h"
#include "widgets/SimpleDisplay.h"
#include "widgets/TabContainer.h"
#include "widgets/ZarirAdozov.h"

#include "StripBitmap.h"

#include "gui/offscreen.h"

#include <gtest/gtest.h>

#include <limits>

using namespace VSTGUI;

namespace {

// Sets up display views without a window, changes them through their setters, then reads their
// state back or renders them offscreen and samples single pixels. The strips from makeStrip have a
// grey level equal to the frame index, so the red channel of a pixel tells which frame was drawn.
// Views are held through owned, which takes over the initial reference and releases it at the end
// of the test.
TEST (MovingCircle, PicksTheFrameOfItsValue)
{
	auto circle = owned (new MovingCircle (CRect (0, 0, 20, 10)));
	circle->setCirclePix (makeStrip (20, 10, 64), 10);
	// The frame is value times the last index, rounded down: 0.5 * 63 = 31.5 gives 31.
	const std::pair<float, int32_t> cases[] = {{1.f, 63}, {0.5f, 31}, {0.f, 0}};
	for (auto [value, frame] : cases)
	{
		circle->setValue (value);
		EXPECT_EQ (circle->getFrameIndex (), frame) << value;
	}
	circle->setValue (0.5f);
	// Values outside 0..1 and NaN are ignored, not clamped; clamping 1.2 would have moved the
	// circle to frame 63.
	for (float bad : {1.2f, -0.1f, std::numeric_limits<float>::quiet_NaN ()})
		circle->setValue (bad);
	EXPECT_EQ (circle->getFrameIndex (), 31);
	// Inverting counts from the other end, so 0 now selects the last frame.
	circle->setInverted (true);
	circle->setValue (0.f);
	EXPECT_EQ (circle->getFrameIndex (), 63);
}

TEST (MovingCircle, DrawsItsFrameAndIgnoresUnusableStrips)
{
	auto circle = owned (new MovingCircle (CRect (0, 0, 20, 10)));
	circle->setCirclePix (makeStrip (20, 10, 4), 0); // a zero frame height would divide by zero
	EXPECT_EQ (circle->getFrameCount (), 0);
	circle->setValue (1.f);
	EXPECT_EQ (circle->getFrameIndex (), 0);
	circle->setCirclePix (makeStrip (20, 10, 4), 10);
	circle->setValue (1.f);
	EXPECT_EQ (renderView (circle).getPixel (5, 5).red, 3); // grey level of frame 3
}

// Negative steps wrap upwards: -1 becomes 31, where the plain C++ remainder would stay at -1 and
// name no frame.
TEST (ZarirAdozov, ShowsTheStepModuloThirtyTwo)
{
	auto chaser = owned (new ZarirAdozov (CRect (0, 0, 20, 4), makeStrip (20, 4, 32)));
	const std::pair<int32_t, int32_t> cases[] = {{33, 1}, {-1, 31}, {5, 5}};
	for (auto [step, frame] : cases)
	{
		chaser->setStep (step);
		EXPECT_EQ (chaser->getStep (), frame) << step;
	}
	EXPECT_EQ (renderView (chaser).getPixel (1, 1).red, 5);
}

// Walks one point through its three states in order, each relying on what the previous one left
// behind. Empty ignores values and draws nothing, Active follows the value in the set colour, and
// Suspended keeps the last value and turns grey.
TEST (AutomationPoint, ShowsNothingWhenEmptyAndFreezesWhenSuspended)
{
	auto point = owned (new AutomationPoint (CRect (0, 0, 70, 70)));
	point->setColor (CColor (0, 128, 0, 255));
	EXPECT_FALSE (point->getMouseEnabled ());
	point->setValue (0.7f);
	EXPECT_EQ (point->getValue (), 0.f); // only an Active lane moves it
	// Close to where the dot sits at value 0, about (19.9, 52.4), so a point drawn by mistake
	// would show here.
	EXPECT_EQ (renderView (point).getPixel (35 - 17, 35 + 15).alpha, 0);
	point->setState (AutomationPoint::kActive);
	point->setValue (0.f);
	// Value 0 sits at 131 degrees, 23 pixels from the centre: lower left.
	const CPoint dot = point->getViewSize ().getCenter () + point->dotOffset ();
	EXPECT_NEAR (dot.x, 35. + 23. * std::cos (131. * M_PI / 180.), 1e-9);
	EXPECT_NEAR (dot.y, 35. + 23. * std::sin (131. * M_PI / 180.), 1e-9);
	const CColor active = renderView (point).getPixel (int (dot.x - 0.5), int (dot.y - 0.5));
	EXPECT_EQ (active.green, 128);
	point->setState (AutomationPoint::kSuspended);
	point->setValue (1.f);
	EXPECT_EQ (point->getValue (), 0.f);
	// The same pixel as before: finding the dot here in grey shows that the refused value 1 did
	// not move it.
	const CColor suspended = renderView (point).getPixel (int (dot.x - 0.5), int (dot.y - 0.5));
	EXPECT_EQ (suspended.green, 127);
	EXPECT_EQ (suspended.red, 127);
}

// Valid, negative and too large indices alike leave the index at 0 and both views visible, whether
// they were added as a tab page or as a plain child.
TEST (TabContainer, WithoutTabButtonsSelectingChangesNothing)
{
	auto tabs = owned (new TabContainer (CRect (0, 0, 600, 174)));
	auto* page = new CView (CRect (0, 40, 600, 172));
	auto* other = new CView (CRect (0, 0, 10, 10));
	tabs->addTabbedView (page);
	tabs->addView (other);
	for (int32_t index : {0, 1, -1, 5})
		tabs->selectTab (index);
	EXPECT_EQ (tabs->getCurrentTabIndex (), 0);
	EXPECT_TRUE (page->isVisible ());
	EXPECT_TRUE (other->isVisible ());
}

TEST (TabContainer, DrawsTheSeparatorAcrossTheWholeWidth)
{
	auto tabs = owned (new TabContainer (CRect (0, 0, 100, 60)));
	tabs->setBackgroundColor (CColor (0, 0, 0, 255));
	tabs->setSeparatorY (38);
	const auto image = renderView (tabs);
	for (int x : {0, 50, 99})
		EXPECT_EQ (image.getPixel (x, 38).red, 255) << x;
	// The rows above and below keep the background, so the line is exactly one pixel high and not
	// smeared over two.
	EXPECT_EQ (image.getPixel (50, 37).red, 0);
	EXPECT_EQ (image.getPixel (50, 39).red, 0);
}

// Rendering clears the dirty flag, which is what makes the last check meaningful: setting the same
// text again must not ask for another redraw.
TEST (SimpleDisplay, DrawsItsTextAndRedrawsOnlyOnChange)
{
	auto display = owned (new SimpleDisplay (CRect (0, 0, 86, 30)));
	display->setTextColor (CColor (255, 0, 0, 255));
	EXPECT_EQ (renderView (display).getPixel (43, 15).alpha, 0); // empty: nothing drawn
	display->setText ("88888");
	EXPECT_TRUE (display->isDirty ());
	const auto image = renderView (display);
	EXPECT_FALSE (display->isDirty ());
	int red = 0;
	for (int x = 0; x < 86; ++x)
		for (int y = 0; y < 30; ++y)
			red += image.getPixel (x, y).red > 128 ? 1 : 0;
	// A loose threshold, because the exact glyph shapes and their smoothing depend on the
	// platform's font.
	EXPECT_GT (red, 20);
	display->setText ("88888");
	EXPECT_FALSE (display->isDirty ());
}

} // namespace
