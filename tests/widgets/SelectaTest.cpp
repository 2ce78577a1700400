// Selecta: which frame a value selects, when it redraws, and that the chosen frame is what is drawn.
#include "widgets/Selecta.h"
#include "widgets/ScaledBitmap.h"

#include "WidgetTestFiles.h"

#include "gui/cframe.h"
#include "gui/offscreen.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace {

// The order matters: the colour at index k is painted as band k, so a drawn pixel identifies its
// frame.
const std::vector<CColor> bandColours {CColor (255, 0, 0, 255), CColor (0, 255, 0, 255), CColor (0, 0, 255, 255),
                                       CColor (255, 255, 0, 255), CColor (0, 255, 255, 255)};

/** A 600 x 80 view with a strip of five 80-high frames, each a colour of bandColours. */
struct SelectaFixture : public ::testing::Test
{
	SelectaFixture ()
	{
		// Both files hold five frames: 400 / 80 and 800 / 160. The frame height passed to
		// setBitmap is that of the base image, also when the larger file is drawn.
		files.writePng ("strip.png", 600, 400, bandColours, 80);
		files.writePng ("strip_2x.png", 1200, 800, bandColours, 160);
		selecta = owned (new Selecta (CRect (0, 0, 600, 80)));
		selecta->setBitmap (loadScaledBitmap ("strip"), 80);
	}

	TemporaryResources files;
	SharedPointer<Selecta> selecta;
};

TEST_F (SelectaFixture, AValueSelectsItsFrameByTruncation)
{
	EXPECT_EQ (selecta->getFrameCount (), 5);
	// The frame is the value times 4 (the frame count less one), cut down to a whole number: 0.24
	// * 4 = 0.96 gives 0, where rounding would give 1.
	const std::pair<float, int32_t> cases[] = {{0.f, 0}, {0.25f, 1}, {0.5f, 2}, {0.75f, 3}, {1.f, 4}, {0.24f, 0}};
	for (auto [value, frame] : cases)
	{
		selecta->setValue (value);
		EXPECT_EQ (selecta->getCurrentFrame (), frame) << value;
	}
}

TEST_F (SelectaFixture, ValuesOutsideTheRangeChangeNothing)
{
	selecta->setValue (0.5f);
	// Bad values are ignored and not clamped; clamping would move the view to frame 4 or 0.
	for (float value : {1.2f, -0.1f})
	{
		selecta->setValue (value);
		EXPECT_EQ (selecta->getCurrentFrame (), 2);
		EXPECT_FLOAT_EQ (selecta->getValue (), 0.5f);
	}
}

TEST_F (SelectaFixture, OnlyAChangedFrameMarksTheViewDirty)
{
	selecta->setValue (0.5f);
	EXPECT_TRUE (selecta->isDirty ());
	renderView (selecta, 1.);
	EXPECT_FALSE (selecta->isDirty ()) << "drawing clears the flag";
	selecta->setValue (0.5f);
	EXPECT_FALSE (selecta->isDirty ());
	// 0.6 * 4 = 2.4 is cut to 2, so the picture stays the same. 0.75 * 4 = 3 below is the first
	// value here that needs a redraw.
	selecta->setValue (0.6f);
	EXPECT_FALSE (selecta->isDirty ()) << "0.6 still shows frame 2";
	selecta->setValue (0.75f);
	EXPECT_TRUE (selecta->isDirty ());
}

TEST_F (SelectaFixture, DrawsTheChosenFrameAtEveryZoom)
{
	for (double zoom : {1., 1.5, 2.})
		for (int32_t frame = 0; frame < 5; ++frame)
		{
			auto root = owned (new CFrame (CRect (0, 0, 600, 80), nullptr));
			// The frame owns this view once it is added, so it is not wrapped in a shared pointer.
			auto view = new Selecta (CRect (0, 0, 600, 80));
			view->setBitmap (loadScaledBitmap ("strip"), 80);
			// Quarters are exact in binary, so cutting off the fraction cannot land one frame too
			// low.
			view->setValue (float (frame) / 4.f);
			root->addView (view);
			root->setZoom (zoom);
			auto image = renderView (root, 1.);
			// The top and bottom rows are where a wrong offset or scale would let a neighbouring
			// frame show.
			const int last = image.getHeight () - 1;
			EXPECT_EQ (image.getPixel (10, 0), bandColours[size_t (frame)]) << "zoom " << zoom << " frame " << frame;
			EXPECT_EQ (image.getPixel (10, last), bandColours[size_t (frame)]) << "zoom " << zoom << " frame " << frame;
		}
}

TEST (Selecta, WithoutAUsableStripItDrawsNothingAndStaysOnFrameZero)
{
	auto selecta = owned (new Selecta (CRect (0, 0, 20, 20)));
	// First no bitmap at all, then an empty bitmap with a frame height of 0. Neither gives a frame
	// count to work with, and neither may crash.
	selecta->setBitmap (nullptr, 80);
	auto bitmap = owned (new CBitmap ());
	selecta->setBitmap (bitmap, 0);
	EXPECT_EQ (selecta->getFrameCount (), 0);
	selecta->setValue (1.f);
	EXPECT_EQ (selecta->getCurrentFrame (), 0);
	// An alpha of 0 means that nothing was painted on the transparent image.
	EXPECT_EQ (renderView (selecta, 1.).getPixel (10, 10).alpha, 0);
}

} // namespace
