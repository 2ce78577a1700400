// Pixel probes of shapes drawn offscreen at zoom 1 and 2: edges land on the right pixels, frames
// lie inside their rectangles, alpha and clipping apply.
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "gui/ctextlabel.h"
#include "gui/offscreen.h"

#include <gtest/gtest.h>
#include <functional>

using namespace VSTGUI;

namespace {

/** A view that draws whatever the test asks, in its parent's coordinates. */
class ShapeView : public CView
{
public:
	using Painter = std::function<void (CDrawContext*, const CRect&)>;
	ShapeView (const CRect& size, Painter painter) : CView (size), painter (std::move (painter)) {}
	// viewSize is in the parent's coordinates, so a painter that uses its rectangle argument draws
	// at the view's real place and not at 0, 0.
	void draw (CDrawContext* context) override { painter (context, viewSize); }

private:
	Painter painter;
};

const CColor red (255, 0, 0, 255);
const CColor white (255, 255, 255, 255);
const CColor black (0, 0, 0, 255);

// Shows the view on a black 100 x 60 frame, which takes ownership of it. The render scale stays 1,
// so zoom alone sets the image size: zoom 2 gives 200 x 120 pixels. The frame and the view are
// gone on return; just the pixels are handed back.
OffscreenImage renderInFrame (CView* view, double zoom)
{
	auto frame = owned (new CFrame (CRect (0, 0, 100, 60), nullptr));
	frame->setBackgroundColor (black);
	frame->addView (view);
	frame->setZoom (zoom);
	return renderView (frame, 1.);
}

// Runs each shape at both zooms. Expected pixels are logical coordinates times z, which is exact
// because the zooms used are whole numbers.
class ZoomedShapes : public ::testing::TestWithParam<double>
{};

TEST_P (ZoomedShapes, AFilledRectangleCoversExactlyItsPixels)
{
	const double zoom = GetParam ();
	auto image = renderInFrame (new ShapeView (CRect (10, 10, 30, 20),
	                                           [] (CDrawContext* c, const CRect& r) {
		                                           c->setFillColor (red);
		                                           c->drawRect (r, kDrawFilled);
	                                           }),
	                            zoom);
	ASSERT_EQ (image.getWidth (), int (100 * zoom));
	const int z = int (zoom);
	// The right and bottom edges are exclusive. At zoom 2 the rectangle covers columns 20 to 59
	// and rows 20 to 39, so (59, 39) is red while (60, 30) and (40, 40) are black.
	EXPECT_EQ (image.getPixel (10 * z, 10 * z), red);
	EXPECT_EQ (image.getPixel (30 * z - 1, 20 * z - 1), red);
	EXPECT_EQ (image.getPixel (10 * z - 1, 10 * z), black);
	EXPECT_EQ (image.getPixel (30 * z, 15 * z), black);
	EXPECT_EQ (image.getPixel (20 * z, 20 * z), black);
}

TEST_P (ZoomedShapes, AOnePixelLineCoversOneLogicalPixelRow)
{
	const double zoom = GetParam ();
	auto image = renderInFrame (new ShapeView (CRect (0, 0, 100, 60),
	                                           [] (CDrawContext* c, const CRect&) {
		                                           c->setFrameColor (white);
		                                           c->setLineWidth (1.);
		                                           c->drawLine (CPoint (10, 30), CPoint (90, 30));
	                                           }),
	                            zoom);
	const int z = int (zoom);
	// Cairo centres a stroke on its path, so a line at a whole coordinate would by itself spread
	// over two half-covered rows. It has to fill logical row 30 alone instead: pixel row 30 at
	// zoom 1, rows 60 and 61 at zoom 2.
	for (int dy = 0; dy < z; ++dy)
		EXPECT_EQ (image.getPixel (50 * z, 30 * z + dy), white) << "row " << dy;
	EXPECT_EQ (image.getPixel (50 * z, 30 * z - 1), black);
	EXPECT_EQ (image.getPixel (50 * z, 31 * z), black);
}

TEST_P (ZoomedShapes, AFrameIsDrawnInsideItsRectangle)
{
	const double zoom = GetParam ();
	auto image = renderInFrame (new ShapeView (CRect (0, 0, 100, 60),
	                                           [] (CDrawContext* c, const CRect&) {
		                                           c->setFrameColor (white);
		                                           c->setLineWidth (2.);
		                                           c->drawRect (CRect (10, 10, 50, 40), kDrawStroked);
	                                           }),
	                            zoom);
	const int z = int (zoom);
	// The 2 wide stroke must take up logical columns 10 and 11, not 9 to 11 as when centred on the
	// edge. At zoom 2 that is pixel columns 20 to 23, with 19 and 24 black.
	EXPECT_EQ (image.getPixel (10 * z, 25 * z), white);
	EXPECT_EQ (image.getPixel (12 * z - 1, 25 * z), white);
	EXPECT_EQ (image.getPixel (12 * z, 25 * z), black);
	EXPECT_EQ (image.getPixel (10 * z - 1, 25 * z), black);
	// The far corner is held to the same rule: the last column inside the right edge at 50 is
	// painted.
	EXPECT_EQ (image.getPixel (50 * z - 1, 39 * z), white);
}

TEST_P (ZoomedShapes, EllipsesAndRoundedRectanglesLeaveTheirCornersEmpty)
{
	const double zoom = GetParam ();
	auto image = renderInFrame (new ShapeView (CRect (0, 0, 100, 60),
	                                           [] (CDrawContext* c, const CRect&) {
		                                           c->setDrawMode (kAntiAliasing);
		                                           c->setFillColor (red);
		                                           c->drawEllipse (CRect (0, 0, 40, 40), kDrawFilled);
		                                           auto* path =
		                                               c->createRoundRectGraphicsPath (CRect (50, 10, 90, 50), 12.);
		                                           c->drawGraphicsPath (path, CDrawContext::kPathFilled);
		                                           // The path came from a create call, so the painter
		                                           // holds a reference and gives it up once the path is
		                                           // drawn.
		                                           path->forget ();
	                                           }),
	                            zoom);
	const int z = int (zoom);
	EXPECT_EQ (image.getPixel (20 * z, 20 * z), red);
	// The circle has radius 20 around (20, 20), and (1, 1) is about 27 away from that centre.
	EXPECT_EQ (image.getPixel (1 * z, 1 * z), black);
	EXPECT_EQ (image.getPixel (70 * z, 30 * z), red);
	// The corner's arc is centred at (62, 22) with radius 12, and (51, 11) is about 15.6 away,
	// hence empty. The probe at (70, 11) is just as close to the top edge but on its straight
	// part, hence filled.
	EXPECT_EQ (image.getPixel (51 * z, 11 * z), black);
	EXPECT_EQ (image.getPixel (70 * z, 11 * z), red);
}

INSTANTIATE_TEST_SUITE_P (Zoom, ZoomedShapes, ::testing::Values (1., 2.));

TEST (Drawing, GlobalAlphaAndContainerAlphaScaleWhatIsDrawn)
{
	auto* group = new CViewContainer (CRect (0, 0, 100, 60));
	group->setAlphaValue (0.5f);
	group->addView (new ShapeView (CRect (0, 0, 50, 60), [] (CDrawContext* c, const CRect& r) {
		c->setFillColor (white);
		c->drawRect (r, kDrawFilled);
	}));
	group->addView (new ShapeView (CRect (50, 0, 100, 60), [] (CDrawContext* c, const CRect& r) {
		// Multiplies the alpha already in force rather than setting 0.5 outright, which would drop
		// the container's share.
		c->setGlobalAlpha (c->getGlobalAlpha () * 0.5f);
		c->setFillColor (white);
		c->drawRect (r, kDrawFilled);
	}));
	auto image = renderInFrame (group, 1.);
	// White at 0.5 over black gives 127.5, and at 0.5 * 0.5 gives 63.75; the tolerance of 1 allows
	// for rounding. Grey has equal channels, so checking red is enough.
	EXPECT_NEAR (image.getPixel (10, 10).red, 128, 1);
	EXPECT_NEAR (image.getPixel (60, 10).red, 64, 1);
}

TEST (Drawing, ChildrenAreClippedToTheirOwnRectangle)
{
	auto image = renderInFrame (new ShapeView (CRect (10, 10, 20, 20),
	                                           [] (CDrawContext* c, const CRect&) {
		                                           c->setFillColor (red);
		                                           // Asks for the entire frame on purpose: only the
		                                           // clip to the view's own 10 x 10 rectangle keeps the
		                                           // probes to its right and above it black.
		                                           c->drawRect (CRect (0, 0, 100, 60), kDrawFilled);
	                                           }),
	                            1.);
	EXPECT_EQ (image.getPixel (15, 15), red);
	EXPECT_EQ (image.getPixel (25, 15), black);
	EXPECT_EQ (image.getPixel (5, 5), black);
}

TEST (Drawing, LaterChildrenDrawAboveAndInvisibleOnesNotAtAll)
{
	auto frame = owned (new CFrame (CRect (0, 0, 40, 40), nullptr));
	auto fill = [] (CColor color) {
		// The colour is captured by value because the painter runs later, during rendering, when
		// the argument of `fill` no longer exists.
		return [color] (CDrawContext* c, const CRect& r) {
			c->setFillColor (color);
			c->drawRect (r, kDrawFilled);
		};
	};
	frame->addView (new ShapeView (CRect (0, 0, 40, 40), fill (red)));
	frame->addView (new ShapeView (CRect (0, 0, 20, 40), fill (white)));
	// Added last and covering everything, so it would turn both probes black if visibility were
	// ignored.
	auto* hidden = new ShapeView (CRect (0, 0, 40, 40), fill (black));
	hidden->setVisible (false);
	frame->addView (hidden);
	auto image = renderView (frame, 1.);
	EXPECT_EQ (image.getPixel (5, 5), white);
	EXPECT_EQ (image.getPixel (30, 5), red);
}

TEST (Drawing, ALabelDrawsItsTextInsideItsRectangleOnly)
{
	// Fifteen wide letters do not fit into 50 pixels, so without clipping the text would run over
	// the sides.
	auto* label = new CTextLabel (CRect (10, 10, 60, 30), "WWWWWWWWWWWWWWW");
	// With no background painted over the black frame, any red in a pixel must come from the text.
	label->setTransparency (true);
	label->setFontColor (white);
	auto image = renderInFrame (label, 1.);
	int inside = 0;
	int outside = 0;
	// Each lit pixel adds 1 to the count for its side of the rectangle's edge. Antialiased pixels
	// count too, since anything above 0 is taken as lit.
	for (int y = 0; y < 60; ++y)
		for (int x = 0; x < 100; ++x)
			(CRect (10, 10, 60, 30).pointInside (CPoint (x, y)) ? inside : outside) += image.getPixel (x, y).red > 0;
	// A low bound, enough to prove that text was drawn without depending on the font's exact
	// shapes.
	EXPECT_GT (inside, 20);
	EXPECT_EQ (outside, 0);
}

TEST (Drawing, AnOpaqueLabelFillsItsBackgroundAndFrame)
{
	// The text is empty so that the probe in the middle meets the background and not a letter.
	auto* label = new CTextLabel (CRect (10, 10, 60, 30), "");
	label->setBackColor (red);
	label->setFrameColor (white);
	auto image = renderInFrame (label, 1.);
	EXPECT_EQ (image.getPixel (30, 20), red);
	// Column 10 is the first inside the label and 9 the last outside, so the frame line lies
	// within the rectangle.
	EXPECT_EQ (image.getPixel (10, 20), white);
	EXPECT_EQ (image.getPixel (9, 20), black);
}

TEST (Drawing, ViewsRenderOffscreenAtAnyScale)
{
	auto view = owned (new ShapeView (CRect (20, 20, 40, 30), [] (CDrawContext* c, const CRect& r) {
		c->setFillColor (red);
		c->drawRect (r, kDrawFilled);
	}));
	// The view has no frame and sits at (20, 20), yet the image starts at its own top left corner.
	// Its size is the view's times the scale: 20 * 1.5 = 30 by 10 * 1.5 = 15, with both extreme
	// corners painted.
	auto image = renderView (view, 1.5);
	ASSERT_EQ (image.getWidth (), 30);
	ASSERT_EQ (image.getHeight (), 15);
	EXPECT_EQ (image.getPixel (0, 0), red);
	EXPECT_EQ (image.getPixel (29, 14), red);
}

} // namespace
