// Bitmaps with several representations: which one is drawn at a given drawing scale, what
// addBitmap refuses, and that files are decoded only when first drawn.
#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "gui/offscreen.h"

#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <gtest/gtest.h>
#include <string>

using namespace VSTGUI;
namespace fs = std::filesystem;

namespace {

const CColor red (255, 0, 0, 255);
const CColor green (0, 255, 0, 255);
const CColor blue (0, 0, 255, 255);

/** Writes a PNG of the given pixel size; each band of bandHeight rows has its own colour. */
std::string writePng (const fs::path& path, int width, int height, std::vector<CColor> bands, int bandHeight = 0)
{
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, width, height);
	cairo_t* cr = cairo_create (surface);
	// Zero stands for one band over the full height. Otherwise band i starts at row i *
	// bandHeight: three bands of 10 in a 10 x 30 image fill rows 0-9, 10-19 and 20-29.
	if (bandHeight == 0)
		bandHeight = height;
	for (size_t i = 0; i < bands.size (); ++i)
	{
		cairo_set_source_rgba (cr, bands[i].normRed (), bands[i].normGreen (), bands[i].normBlue (), 1.);
		cairo_rectangle (cr, 0, double (i) * bandHeight, width, bandHeight);
		cairo_fill (cr);
	}
	// Releasing the context leaves the surface alive, since the surface has its own reference
	// until cairo_surface_destroy.
	cairo_destroy (cr);
	cairo_surface_write_to_png (surface, path.c_str ());
	cairo_surface_destroy (surface);
	return path.string ();
}

// The scale factor is pixel width over logical width, so a 30 pixel wide file standing for 20
// logical units gets 1.5. A null result from createFromPath is passed on for the caller to deal
// with.
PlatformBitmapPtr representation (const std::string& path, double logicalWidth)
{
	auto bitmap = IPlatformBitmap::createFromPath (path);
	if (bitmap)
		bitmap->setScaleFactor (bitmap->getSize ().x / logicalWidth);
	return bitmap;
}

// Gives each test a directory for its image files. The process id in the name keeps test processes
// running side by side apart. The directory lasts until the test body is over, which matters
// because images are decoded only when drawn.
struct BitmapFixture : public ::testing::Test
{
	BitmapFixture ()
	{
		dir = fs::temp_directory_path () / ("ondrel3-bitmap-" + std::to_string (::getpid ()));
		fs::create_directories (dir);
	}
	~BitmapFixture () override { fs::remove_all (dir); }

	/** A 20 x 10 bitmap whose 1x, 1.5x and 2x images are red, green and blue. */
	SharedPointer<CBitmap> threeScaleBitmap ()
	{
		auto bitmap = owned (new CBitmap (CResourceDescription (writePng (dir / "b.png", 20, 10, {red}))));
		bitmap->addBitmap (representation (writePng (dir / "b_1.5x.png", 30, 15, {green}), 20));
		bitmap->addBitmap (representation (writePng (dir / "b_2x.png", 40, 20, {blue}), 20));
		return bitmap;
	}

	fs::path dir;
};

/** Draws its bitmap over its whole size. */
class BitmapView : public CView
{
public:
	BitmapView (const CRect& size, CBitmap* bitmap, CPoint offset = {}) : CView (size), bitmap (bitmap), offset (offset)
	{}
	void draw (CDrawContext* context) override { bitmap->draw (context, viewSize, offset); }

private:
	// Shares ownership, so the bitmap outlives the temporary pointer it may have been passed from,
	// as in RepresentationChoice.
	SharedPointer<CBitmap> bitmap;
	CPoint offset;
};

TEST_F (BitmapFixture, TheLogicalSizeComesFromTheBaseImage)
{
	auto bitmap = threeScaleBitmap ();
	// The larger images add resolution, not size: 30 x 15 at 1.5 and 40 x 20 at 2 both come to 20
	// x 10.
	EXPECT_EQ (bitmap->getSize (), CPoint (20, 10));
	EXPECT_EQ (bitmap->getNumBitmaps (), 3u);
	EXPECT_DOUBLE_EQ (bitmap->getBestPlatformBitmapForScaleFactor (1.5)->getScaleFactor (), 1.5);
}

// One row of the table below: the two factors that multiply to the drawing scale, and the colour
// that tells which image was picked.
struct ScaleCase
{
	double zoom;
	double contentScale;
	CColor expected;
};

class RepresentationChoice : public BitmapFixture, public ::testing::WithParamInterface<ScaleCase>
{};

TEST_P (RepresentationChoice, TheImageDrawnFitsZoomTimesContentScale)
{
	// Where no image matches the product exactly, the next larger one is expected: 1.25 takes the
	// 1.5x image. Beyond the largest, the largest is used, so 3 takes the 2x image. 0.75 at
	// content scale 2 makes 1.5 and takes green.
	const auto& param = GetParam ();
	auto frame = owned (new CFrame (CRect (0, 0, 20, 10), nullptr));
	frame->addView (new BitmapView (CRect (0, 0, 20, 10), threeScaleBitmap ()));
	frame->setZoom (param.zoom);
	frame->setScaleFactor (param.contentScale);
	// Offscreen the content scale is real pixels: render at that scale.
	auto image = renderView (frame, param.contentScale);
	// Both factors enlarge the output here: zoom 0.75 at content scale 2 gives 20 * 1.5 = 30
	// pixels.
	const int drawnWidth = int (std::lround (20 * param.zoom * param.contentScale));
	ASSERT_EQ (image.getWidth (), drawnWidth);
	EXPECT_EQ (image.getPixel (drawnWidth / 2, 2), param.expected);
}

INSTANTIATE_TEST_SUITE_P (Scales, RepresentationChoice,
                          ::testing::Values (ScaleCase {1., 1., red}, ScaleCase {1.5, 1., green},
                                             ScaleCase {2., 1., blue}, ScaleCase {0.75, 1., red},
                                             ScaleCase {1.25, 1., green}, ScaleCase {3., 1., blue},
                                             ScaleCase {1., 2., blue}, ScaleCase {0.75, 2., green}));

TEST_F (BitmapFixture, TheContentScaleOfAWindowOnlyChangesTheImageChosen)
{
	auto bitmap = threeScaleBitmap ();
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 20, 10);
	cairo_t* cr = cairo_create (surface);
	{
		// The inner scope ends the drawing context before cairo_destroy releases the cairo_t it
		// draws through.
		CDrawContext context (cr, CRect (0, 0, 20, 10));
		context.setContentScaleFactor (2.);
		EXPECT_DOUBLE_EQ (context.getBitmapScaleFactor (), 2.);
		context.drawBitmap (bitmap, CRect (0, 0, 20, 10));
	}
	cairo_destroy (cr);
	OffscreenImage image (surface);
	EXPECT_EQ (image.getPixel (10, 5), blue);
	// The last pixel being blue as well shows that the 40 x 20 image fills the entire 20 x 10
	// target, although the surface has one pixel per logical unit.
	EXPECT_EQ (image.getPixel (19, 9), blue);
}

TEST_F (BitmapFixture, AddBitmapRefusesRepeatedScalesWrongSizesAndNothing)
{
	auto bitmap = owned (new CBitmap (CResourceDescription (writePng (dir / "c.png", 20, 10, {red}))));
	EXPECT_FALSE (bitmap->addBitmap (nullptr));
	// A second image at scale 1 is refused because the base image already holds that scale.
	EXPECT_FALSE (bitmap->addBitmap (representation (writePng (dir / "c_again.png", 20, 10, {red}), 20)));
	// 40 x 30 pixels at scale 2 make a logical 20 x 15, which does not match the base image's 20 x
	// 10.
	auto squashed = IPlatformBitmap::createFromPath (writePng (dir / "c_bad.png", 40, 30, {blue}));
	squashed->setScaleFactor (2.);
	EXPECT_FALSE (bitmap->addBitmap (squashed));
	EXPECT_TRUE (bitmap->addBitmap (representation (writePng (dir / "c_2x.png", 40, 20, {blue}), 20)));
	EXPECT_EQ (bitmap->getNumBitmaps (), 2u);
}

TEST_F (BitmapFixture, MissingOrDamagedFilesGiveAnEmptyBitmapThatDrawsNothing)
{
	auto missing = owned (new CBitmap (CResourceDescription ((dir / "none.png").string ())));
	EXPECT_EQ (missing->getSize (), CPoint (0, 0));
	EXPECT_EQ (missing->getPlatformBitmap (), nullptr);

	// The stream is a temporary, closed at the end of this statement, so the text is in the file
	// before the bitmap is made from it.
	std::ofstream (dir / "text.png") << "not a png at all, only text";
	auto damaged = owned (new CBitmap (CResourceDescription ((dir / "text.png").string ())));
	EXPECT_EQ (damaged->getNumBitmaps (), 0u);
	auto view = owned (new BitmapView (CRect (0, 0, 10, 10), damaged));
	// Alpha 0 means the pixel was never painted: drawing a bitmap without any image has to be
	// harmless, not just report a count of zero.
	EXPECT_EQ (renderView (view, 1.).getPixel (5, 5).alpha, 0);
}

TEST_F (BitmapFixture, NamesAreFoundInTheResourceDirectory)
{
	writePng (dir / "skin.png", 8, 4, {green});
	CResourceDescription::setResourceDirectory (dir.string ());
	auto bitmap = owned (new CBitmap (CResourceDescription ("skin.png")));
	// The directory is set through a static call and so is shared by every description. It is
	// replaced again once the bitmap exists, to keep it from reaching later tests in the same
	// process.
	CResourceDescription::setResourceDirectory ("");
	EXPECT_EQ (bitmap->getSize (), CPoint (8, 4));
}

TEST_F (BitmapFixture, ARepresentationIsDecodedOnlyWhenFirstDrawn)
{
	auto bitmap = threeScaleBitmap ();
	// The counter belongs to the class and may already include images decoded by other tests, so
	// only its growth is checked.
	const size_t before = IPlatformBitmap::decodedBytes ();
	auto frame = owned (new CFrame (CRect (0, 0, 20, 10), nullptr));
	frame->addView (new BitmapView (CRect (0, 0, 20, 10), bitmap));
	EXPECT_FALSE (bitmap->getBestPlatformBitmapForScaleFactor (2.)->isDecoded ());
	frame->setZoom (2.);
	renderView (frame, 1.);
	EXPECT_TRUE (bitmap->getBestPlatformBitmapForScaleFactor (2.)->isDecoded ());
	EXPECT_FALSE (bitmap->getBestPlatformBitmapForScaleFactor (1.)->isDecoded ());
	EXPECT_FALSE (bitmap->getBestPlatformBitmapForScaleFactor (1.5)->isDecoded ());
	// Just the 2x image was decoded: 40 x 20 pixels at 4 bytes each, 3200 bytes.
	EXPECT_EQ (IPlatformBitmap::decodedBytes () - before, 40u * 20u * 4u);
}

TEST_F (BitmapFixture, AFilmStripFrameIsDrawnWithoutItsNeighbours)
{
	// Three 10 x 10 frames, red, green, blue; the 2x strip has the same frames at 20 x 20.
	auto strip = owned (new CBitmap (CResourceDescription (writePng (dir / "s.png", 10, 30, {red, green, blue}, 10))));
	// The logical width is 10 here, so the 20 pixel wide strip gets scale 2 and its 60 rows match
	// the 30 logical rows of the base.
	strip->addBitmap (representation (writePng (dir / "s_2x.png", 20, 60, {red, green, blue}, 20), 10));
	for (double zoom : {1., 1.5, 2.})
	{
		auto frame = owned (new CFrame (CRect (0, 0, 10, 10), nullptr));
		// The offset is in logical units: 10 down selects the second frame, green, whichever image
		// is drawn.
		frame->addView (new BitmapView (CRect (0, 0, 10, 10), strip, CPoint (0, 10)));
		frame->setZoom (zoom);
		auto image = renderView (frame, 1.);
		// The first and last rows are where a neighbour would show: red from above, blue from
		// below. Zoom 1.5 is the hard case, as neither strip has that scale and the frame must be
		// resampled to 15 pixels.
		const int last = image.getHeight () - 1;
		EXPECT_EQ (image.getPixel (2, 0), green) << zoom;
		EXPECT_EQ (image.getPixel (2, last), green) << zoom;
	}
}

} // namespace
