// Skin bitmaps with their larger files: scale factors from the widths, missing files skipped, and
// the whole generated skin loading with its three representations.
#include "widgets/ScaledBitmap.h"

#include "SkinCatalog.h"
#include "WidgetTestFiles.h"

#include "gui/cframe.h"
#include "gui/offscreen.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

using namespace VSTGUI;

namespace {

const CColor red (255, 0, 0, 255);
const CColor green (0, 255, 0, 255);
const CColor blue (0, 0, 255, 255);

// Lists which of the three sizes a bitmap really has. The lookup returns the closest
// representation even when the wanted one is absent, so a factor counts only if the match is
// exact: with files for 1 and 2 only, the answer for 1.5 has another factor and is dropped.
std::vector<double> scaleFactors (CBitmap* bitmap)
{
	std::vector<double> factors;
	for (double wanted : {1., 1.5, 2.})
	{
		auto best = bitmap->getBestPlatformBitmapForScaleFactor (wanted);
		if (best && std::abs (best->getScaleFactor () - wanted) < 1e-9)
			factors.push_back (wanted);
	}
	return factors;
}

/** Draws its bitmap over its size. */
class BitmapView : public CView
{
public:
	BitmapView (const CRect& size, CBitmap* bitmap) : CView (size), bitmap (bitmap) {}
	void draw (CDrawContext* context) override { bitmap->draw (context, viewSize); }

private:
	// Holds its own reference, so the bitmap lives as long as the view that draws it.
	SharedPointer<CBitmap> bitmap;
};

// Draws the bitmap through a zoomed frame and returns the centre pixel. When each file has its own
// colour, that pixel tells which representation was drawn.
CColor drawnAt (CBitmap* bitmap, double zoom)
{
	const CRect size (0, 0, bitmap->getWidth (), bitmap->getHeight ());
	auto frame = owned (new CFrame (size, nullptr));
	// The frame takes over the view and releases it with its other children.
	frame->addView (new BitmapView (size, bitmap));
	frame->setZoom (zoom);
	// The rendering scale stays at 1, so the frame's zoom alone decides which representation is
	// picked.
	auto image = renderView (frame, 1.);
	return image.getPixel (image.getWidth () / 2, image.getHeight () / 2);
}

TEST (ScaledBitmap, RegistersEachLargerFileWithTheScaleOfItsWidth)
{
	TemporaryResources files;
	// The widths give the factors: 900 / 600 = 1.5 and 1200 / 600 = 2.
	files.writePng ("panel.png", 600, 430, {red});
	files.writePng ("panel_1.5x.png", 900, 645, {green});
	files.writePng ("panel_2x.png", 1200, 860, {blue});
	auto bitmap = loadScaledBitmap ("panel");
	EXPECT_EQ (bitmap->getSize (), CPoint (600, 430));
	EXPECT_EQ (bitmap->getNumBitmaps (), 3u);
	EXPECT_EQ (scaleFactors (bitmap), (std::vector<double> {1., 1.5, 2.}));
	EXPECT_EQ (drawnAt (bitmap, 1.), red);
	EXPECT_EQ (drawnAt (bitmap, 1.5), green);
	EXPECT_EQ (drawnAt (bitmap, 2.), blue);
}

TEST (ScaledBitmap, TheScaleComesFromTheWidthNotTheName)
{
	TemporaryResources files;
	files.writePng ("b.png", 20, 10, {red});
	// The name says 1.5, but 40 / 20 = 2, and 2 is the factor that must be registered.
	files.writePng ("b_1.5x.png", 40, 20, {blue});
	auto bitmap = owned (new MyBitmap (CResourceDescription ("b.png")));
	EXPECT_TRUE (addScaledBitmap (bitmap, "b_1.5x.png"));
	EXPECT_EQ (scaleFactors (bitmap), (std::vector<double> {1., 2.}));
}

TEST (ScaledBitmap, AMissingLargerFileIsSkippedAndTheNextBestIsDrawn)
{
	TemporaryResources files;
	files.writePng ("knob.png", 20, 20, {red});
	files.writePng ("knob_1.5x.png", 30, 30, {green});
	auto bitmap = owned (new MyBitmap (CResourceDescription ("knob.png")));
	// The failed call must leave the bitmap usable, so that the next file can still be added. At
	// zoom 2 the 1.5 file is then the closest one left.
	EXPECT_FALSE (addScaledBitmap (bitmap, "knob_2x.png"));
	EXPECT_TRUE (addScaledBitmap (bitmap, "knob_1.5x.png"));
	EXPECT_EQ (bitmap->getNumBitmaps (), 2u);
	EXPECT_EQ (drawnAt (bitmap, 2.), green);
}

TEST (ScaledBitmap, NothingIsAttachedToAnEmptyBaseOrFromABrokenFile)
{
	TemporaryResources files;
	// Only the larger file exists. The base stays empty, with no width to work out a scale from,
	// so the file must be refused even though it can be read.
	files.writePng ("ghost_2x.png", 40, 40, {blue});
	auto ghost = loadScaledBitmap ("ghost");
	EXPECT_EQ (ghost->getSize (), CPoint (0, 0));
	EXPECT_EQ (ghost->getNumBitmaps (), 0u);
	EXPECT_FALSE (addScaledBitmap (ghost, "ghost_2x.png"));
	EXPECT_FALSE (addScaledBitmap (nullptr, "ghost_2x.png"));

	files.writePng ("c.png", 20, 10, {red});
	// The temporary stream closes at the end of this statement, so the file is complete on disk
	// before it is loaded. It exists but cannot be decoded, which leaves the base image alone.
	std::ofstream (files.dir / "c_2x.png") << "not a png";
	auto bitmap = loadScaledBitmap ("c");
	EXPECT_EQ (bitmap->getNumBitmaps (), 1u);
}

TEST (ScaledBitmap, EveryGeneratedSkinImageLoadsAsTheEditorLoadsIt)
{
	// The resource folder is a setting shared by the whole process, so it is set back at the end,
	// as TemporaryResources does in its destructor.
	CResourceDescription::setResourceDirectory (ONDREL3_RESOURCES_DIR);
	for (const auto& image : Ondrel3::Skin::skinCatalog ())
	{
		SCOPED_TRACE (image.name);
		auto bitmap = loadScaledBitmap (image.name);
		EXPECT_EQ (bitmap->getSize (), CPoint (image.width, image.height ()));
		EXPECT_EQ (scaleFactors (bitmap), (std::vector<double> {1., 1.5, 2.}));
	}
	CResourceDescription::setResourceDirectory ("");
}

} // namespace
