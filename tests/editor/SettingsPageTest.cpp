// The settings page: its controls edit their parameters, the view-size selector edits the hidden
// setting, and while it shows nothing reaches the panel beneath it. And the skin at 200 % is drawn
// from its 2x images.
#include "EditorFixture.h"

#include "gui/ccheckbox.h"
#include "gui/offscreen.h"
#include "gui/platformbitmap.h"
#include "host/PlugFrame.h"
#include "widgets/DropDown2.h"
#include "widgets/Knob.h"
#include "widgets/MiniSlider.h"
#include "widgets/Oscilloscope.h"

namespace ondrel3::editortest {
namespace {

using namespace VSTGUI;

class SettingsPage : public EditorFixture
{
protected:
	void SetUp () override
	{
		EditorFixture::SetUp ();
		plugFrame = Steinberg::owned (new host::PlugFrame (loop));
		editor->setFrame (plugFrame);
		press (CPoint (579, 19)); // the header's settings button
		release (CPoint (579, 19));
		handler->clear ();
	}
	void TearDown () override
	{
		editor->setFrame (nullptr);
		EditorFixture::TearDown ();
	}
	void click (CPoint where, int32_t buttons = kLButton)
	{
		press (where, buttons);
		release (where, buttons);
	}

	IPtr<host::PlugFrame> plugFrame;
};

TEST_F (SettingsPage, ShowsOverThePanelAndHidesWithItsCloseButton)
{
	ASSERT_TRUE (editor->settingsShown ());
	click (CPoint (576, 18));
	EXPECT_FALSE (editor->settingsShown ());
}

TEST_F (SettingsPage, ItsControlsEditTheirParameters)
{
	click (CPoint (330, 263)); // "AUTOFOLLOW SEQ PARAM"
	EXPECT_EQ (controller->getParamNormalized (51), 1.);
	click (CPoint (496 - 3, 178)); // the scope speed slider's right end
	EXPECT_EQ (controller->getParamNormalized (50), 1.);
	EXPECT_EQ (editor->getScope (0)->getWindowLength (), 12); // and the scope follows
	click (CPoint (40, 287));                                 // "TIMEFREEZE", on at the start: off
	EXPECT_EQ (controller->getParamNormalized (53), 0.);
	EXPECT_TRUE (balanced (handler->edits ()));
	automate (48, 0.25);
	EXPECT_FLOAT_EQ (static_cast<MiniSlider*> (editor->getControl (48))->getValue (), 0.25f);
	EXPECT_EQ (static_cast<MiniSlider*> (editor->getControl (48))->getHandleRect ().left, 110 + int (0.25 * 74));
}

TEST_F (SettingsPage, NothingReachesThePanelBeneath)
{
	const float knob = editor->getControl (0)->getValue ();
	click (CPoint (61, 361)); // where the Dry/Wet knob lies beneath
	wheel (CPoint (61, 361), 1.f);
	press (CPoint (300, 80), kRButton); // over the sequencer band: no pattern menu
	release (CPoint (300, 80), kRButton);
	EXPECT_EQ (editor->getControl (0)->getValue (), knob);
	EXPECT_EQ (editor->getPatternMenu (), nullptr);
	EXPECT_TRUE (handler->edits ().empty ());
}

TEST_F (SettingsPage, TheViewSizeSelectorSetsTheHiddenSettingAndTheNextIdleResizes)
{
	click (CPoint (440, 120)); // fold out
	EXPECT_TRUE (editor->getViewSizeSelector ()->isOpen ());
	click (CPoint (440, 108 + 24 * 3 + 12)); // "200%"
	EXPECT_NEAR (controller->getHiddenParameters ().getParamValue (0), 2. / 3., 1e-6);
	EXPECT_TRUE (plugFrame->resizeRequests ().empty ());
	editor->idle ();
	ASSERT_EQ (plugFrame->resizeRequests ().size (), 1u);
	EXPECT_EQ (plugFrame->resizeRequests ()[0].getWidth (), 1200);
	EXPECT_EQ (frame ()->getZoom (), 2.);
	EXPECT_TRUE (handler->edits ().empty ()); // a hidden setting: the host hears nothing
}

TEST_F (SettingsPage, AtOneAndAHalfAndTwoTimesTheKnobsAreDrawnFromTheirLargerImages)
{
	auto* knob = static_cast<Knob*> (editor->getControl (4));
	automate (4, 0.37);
	for (const auto& [scale, file] : {std::pair {1.5, "knob_green_1.5x.png"}, std::pair {2., "knob_green_2x.png"}})
	{
		const OffscreenImage drawn = renderView (knob, scale);
		cairo_surface_t* strip =
		    cairo_image_surface_create_from_png ((std::string (ONDREL3_RESOURCES_DIR) + "/" + file).c_str ());
		ASSERT_EQ (cairo_surface_status (strip), CAIRO_STATUS_SUCCESS) << file;
		const OffscreenImage image (strip);
		const int side = drawn.getWidth ();
		ASSERT_EQ (side, int (70 * scale));
		const int top = knob->getCurrentFrame () * side; // the frame the value shows
		int differing = 0;
		for (int y = 0; y < side; ++y)
			for (int x = 0; x < side; ++x)
			{
				const CColor a = drawn.getPixel (x, y);
				const CColor b = image.getPixel (x, top + y);
				differing += std::abs (int (a.red) - int (b.red)) > 2 || std::abs (int (a.alpha) - int (b.alpha)) > 2;
			}
		EXPECT_EQ (differing, 0) << file; // pixel for pixel the larger image, not the 1x one enlarged
	}
}

} // namespace
} // namespace ondrel3::editortest
