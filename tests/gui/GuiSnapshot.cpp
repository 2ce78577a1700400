// gui-snapshot: draws the toolkit's test scenes into PNG files at zoom 1, 1.5 and 2, without an
// X server. Usage: gui-snapshot OUTPUT_DIRECTORY. Fails when a file cannot be written or read back.
#include "gui/vstgui.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

// Hands its drawing to a function, so a scene can be written as one lambda without a view class
// for each. The function gets the view's rectangle in the coordinates of its parent.
class PaintView : public CView
{
public:
	using Painter = std::function<void (CDrawContext*, const CRect&)>;
	PaintView (const CRect& size, Painter painter) : CView (size), painter (std::move (painter)) {}
	void draw (CDrawContext* context) override { painter (context, viewSize); }

private:
	Painter painter;
};

/** A bitmap whose three representations differ in colour, so the chosen one shows. */
SharedPointer<CBitmap> makeScaledBitmap ()
{
	const CColor colors[] = {{200, 60, 60, 255}, {60, 200, 60, 255}, {60, 60, 200, 255}};
	const double scales[] = {1., 1.5, 2.};
	SharedPointer<CBitmap> bitmap;
	for (int i = 0; i < 3; ++i)
	{
		// Each surface has the pixels its scale needs for the same 60 x 40 area: 60 x 40, 90 x 60
		// and 120 x 80.
		const int w = int (60 * scales[i]);
		const int h = int (40 * scales[i]);
		cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, w, h);
		cairo_t* cr = cairo_create (surface);
		cairo_set_source_rgb (cr, colors[i].normRed (), colors[i].normGreen (), colors[i].normBlue ());
		cairo_paint (cr);
		cairo_set_source_rgb (cr, 1, 1, 1);
		cairo_set_line_width (cr, 1.);
		// The half pixel offset centres each line on a pixel column, so a line one pixel wide
		// fills that column instead of blurring over two. The spacing is in surface pixels, so a
		// representation stretched from another scale would show a different pattern.
		for (int x = 0; x < w; x += 4)
		{
			cairo_move_to (cr, x + 0.5, 0);
			cairo_line_to (cr, x + 0.5, h);
		}
		cairo_stroke (cr);
		cairo_destroy (cr);
		auto platformBitmap = IPlatformBitmap::createFromSurface (surface);
		// Cairo surfaces are reference counted; this gives up only the reference held here.
		cairo_surface_destroy (surface);
		platformBitmap->setScaleFactor (scales[i]);
		// The first surface becomes the bitmap itself, and the other two are added to it as
		// further representations.
		if (i == 0)
			bitmap = owned (new CBitmap (platformBitmap));
		else
			bitmap->addBitmap (platformBitmap);
	}
	return bitmap;
}

SharedPointer<CFrame> shapesScene ()
{
	auto frame = owned (new CFrame (CRect (0, 0, 240, 160), nullptr));
	frame->setBackgroundColor (CColor (227, 227, 227, 255));
	frame->addView (new PaintView (CRect (0, 0, 240, 160), [] (CDrawContext* c, const CRect&) {
		c->setFillColor (CColor (0, 170, 255, 255));
		c->drawRect (CRect (10, 10, 60, 40), kDrawFilled);
		c->setFrameColor (kBlackCColor);
		c->setLineWidth (1.);
		c->drawRect (CRect (70, 10, 120, 40), kDrawStroked);
		c->drawLine (CPoint (10, 50), CPoint (230, 50));
		// The drawing state carries over from call to call, so the rectangles and the line above
		// are drawn before this mode is set and the curved shapes after it.
		c->setDrawMode (kAntiAliasing);
		c->setFillColor (CColor (161, 22, 59, 255));
		c->drawEllipse (CRect (130, 10, 170, 40), kDrawFilled);
		auto* path = c->createRoundRectGraphicsPath (CRect (180, 10, 230, 40), 8.);
		c->setFillColor (CColor (52, 52, 52, 255));
		c->drawGraphicsPath (path, CDrawContext::kPathFilled);
		c->setFrameColor (CColor (255, 166, 0, 255));
		c->setLineWidth (2.);
		c->drawGraphicsPath (path, CDrawContext::kPathStroked);
		// The path came from a create call and is used for both filling and stroking, so it is
		// released only after the second use.
		path->forget ();
		c->setFillColor (kWhiteCColor);
		c->drawPolygon ({CPoint (20, 70), CPoint (30, 90), CPoint (40, 70)}, kDrawFilled);
		for (int i = 0; i < 40; ++i)
			c->drawPoint (CPoint (60 + i * 4, 80), CColor (10, 10, 10, 255));
		// Set last, because it would also fade whatever is drawn after it.
		c->setGlobalAlpha (0.5f);
		c->setFillColor (CColor (57, 181, 74, 255));
		c->drawRect (CRect (10, 100, 230, 150), kDrawFilled);
	}));
	return frame;
}

SharedPointer<CFrame> controlsScene ()
{
	auto frame = owned (new CFrame (CRect (0, 0, 240, 160), nullptr));
	frame->setBackgroundColor (CColor (40, 40, 48, 255));
	const CHoriTxtAlign aligns[] = {kLeftText, kCenterText, kRightText};
	for (int i = 0; i < 3; ++i)
	{
		auto* label = new CTextLabel (CRect (10, 10 + i * 24, 130, 30 + i * 24), "DRY/WET");
		label->setHoriAlign (aligns[i]);
		label->setFont (kNormalFontBig);
		frame->addView (label);
	}
	auto* on = new CCheckBox (CRect (140, 10, 235, 30), nullptr, 1, "ON");
	on->setCheckMarkColor (CColor (0, 0, 255, 255));
	on->setValue (1.f);
	frame->addView (on);
	frame->addView (new CCheckBox (CRect (140, 34, 235, 54), nullptr, 2, "OFF"));
	auto* group = new CViewContainer (CRect (10, 90, 230, 150));
	group->setBackgroundColor (CColor (255, 255, 255, 255));
	// The label inside the group has no alpha of its own, so it shows whether the group's value
	// reaches its children.
	group->setAlphaValue (0.5f);
	group->addView (new CTextLabel (CRect (10, 10, 200, 40), "HALF ALPHA"));
	frame->addView (group);
	auto menu = owned (new COptionMenu);
	for (const char* title : {"DRY/WET", "VOLUME", "TIME"})
		menu->addEntry (title);
	menu->popup (frame, CPoint (150, 60));
	return frame;
}

SharedPointer<CFrame> bitmapScene ()
{
	auto frame = owned (new CFrame (CRect (0, 0, 140, 60), nullptr));
	// The view is 60 x 40, the size of the bitmap at scale 1, so the picture fits it exactly.
	auto* view = new CView (CRect (10, 10, 70, 50));
	view->setBackground (makeScaledBitmap ());
	frame->addView (view);
	return frame;
}

// Builds a fresh frame for each zoom, so no state is carried from one picture to the next. A
// failure is remembered but does not stop the loop, and the remaining zooms are still written and
// reported.
bool writeScene (const std::string& name, const std::function<SharedPointer<CFrame> ()>& build,
                 const std::filesystem::path& directory)
{
	bool ok = true;
	for (double zoom : {1., 1.5, 2.})
	{
		auto frame = build ();
		frame->setZoom (zoom);
		char suffix[16];
		std::snprintf (suffix, sizeof (suffix), "_%.1fx.png", zoom);
		const auto path = directory / (name + suffix);
		// The scale passed here stays 1, so the picture's size comes from the frame's zoom alone:
		// 240 wide at 1.5 gives 360.
		const bool written = renderViewToPNG (frame, 1., path.string ());
		// Cairo returns a surface object even when reading fails, with the error in its status. It
		// can therefore be destroyed in either case, and the width is asked for only after the
		// status is good.
		cairo_surface_t* check = cairo_image_surface_create_from_png (path.c_str ());
		const bool readable = cairo_surface_status (check) == CAIRO_STATUS_SUCCESS &&
		                      cairo_image_surface_get_width (check) == int (std::lround (frame->getWidth ()));
		cairo_surface_destroy (check);
		std::printf ("%s %s\n", path.c_str (), written && readable ? "ok" : "FAILED");
		ok = ok && written && readable;
	}
	return ok;
}

} // namespace

int main (int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf (stderr, "usage: gui-snapshot OUTPUT_DIRECTORY\n");
		return 2;
	}
	const std::filesystem::path directory (argv[1]);
	std::error_code error;
	// With an error code this overload does not throw for a failed directory; the scenes then fail
	// to be written and are reported one by one.
	std::filesystem::create_directories (directory, error);
	bool ok = writeScene ("shapes", shapesScene, directory);
	// The call stands before && so that this scene is drawn even when an earlier one failed.
	ok = writeScene ("controls", controlsScene, directory) && ok;
	ok = writeScene ("bitmap", bitmapScene, directory) && ok;
	// 1 means that a picture failed, which a caller can tell from the 2 for wrong arguments.
	return ok ? 0 : 1;
}
