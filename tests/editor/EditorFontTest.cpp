// The panel's face: Tahoma where installed, else a narrow face in which the longest read-outs fit
// their 86-pixel boxes (the plain DejaVu Sans of the toolkit's default does not).
#include "editor/EditorFont.h"
#include "gui/cdrawcontext.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

double textWidth (const VSTGUI::CFontDesc& font, const char* text)
{
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 4, 4);
	cairo_t* cr = cairo_create (surface);
	double width = 0.;
	{
		VSTGUI::CDrawContext context (cr, VSTGUI::CRect (0, 0, 4, 4));
		context.setFont (&font);
		width = context.getStringWidth (text);
	}
	cairo_destroy (cr);
	cairo_surface_destroy (surface);
	return width;
}

TEST (EditorFont, IsTahomaOrTheNarrowFallback)
{
	const std::string& family = EditorFont::family ();
	EXPECT_TRUE (family == EditorFont::kDesignFamily || family == EditorFont::kNarrowFallback) << family;
	EXPECT_EQ (EditorFont::panelFont ()->getName (), family);
	EXPECT_EQ (EditorFont::panelFont ()->getSize (), 12.);
	EXPECT_EQ (EditorFont::panelFont ()->getStyle (), VSTGUI::kBoldFace);
}

TEST (EditorFont, TheWidestReadoutsFitTheirBoxes)
{
	for (const char* text : {"100% / 100%", "2000.000 ms", "-60.000 dB", "2666.667 ms", "1/128 BAR"})
	{
		const double width = textWidth (*EditorFont::panelFont (), text);
		EXPECT_GT (width, 40.) << text; // really measured, in a real face
		EXPECT_LE (width, 86.) << text;
	}
}

TEST (EditorFont, TheFallbackIsNarrowerThanTheDefaultFace)
{
	const VSTGUI::CFontDesc wide ("DejaVu Sans", 12., VSTGUI::kBoldFace);
	EXPECT_LT (textWidth (*EditorFont::panelFont (), "2000.000 ms"), textWidth (wide, "2000.000 ms"));
}

} // namespace
