// The editor's size: the view-size presets, the host's size proposals, onSize and what is remembered.
#include "EditorFixture.h"

#include "host/PlugFrame.h"
#include "widgets/DropDown2.h"

namespace ondrel3::editortest {
namespace {

using Steinberg::ViewRect;

class Zoom : public EditorFixture
{
protected:
	void SetUp () override
	{
		// The base set-up runs first, since the lines below use the fixture's loop and editor.
		EditorFixture::SetUp ();
		plugFrame = Steinberg::owned (new host::PlugFrame (loop));
		editor->setFrame (plugFrame);
	}
	void TearDown () override
	{
		// Detaches the editor while the plug frame still exists; the fixture's own reference to
		// the frame goes only after this.
		editor->setFrame (nullptr);
		EditorFixture::TearDown ();
	}

	std::string selectorShows () const
	{
		return editor->getViewSizeSelector ()->getItemName (editor->getViewSizeSelector ()->getSelected ());
	}
	int32_t frameWidth () const { return int32_t (frame ()->getViewSize ().getWidth ()); }

	IPtr<host::PlugFrame> plugFrame;
};

TEST_F (Zoom, ViewSizeValuesAskTheHostForTheirPresets)
{
	struct Case
	{
		double value;
		int32_t width;
		int32_t height;
	};
	// The expected sizes fit four equal ranges of the value: 0.2 * 4 = 0.8 lies in the first, 0.5
	// * 4 = 2 in the third and 0.99 * 4 = 3.96 in the last, which also takes 1. The height is cut
	// down: 430 * 0.75 = 322.5 becomes 322.
	const Case cases[] = {{0., 600, 430},   {1. / 3., 900, 645}, {2. / 3., 1200, 860}, {1., 450, 322},
	                      {0.5, 1200, 860}, {0.2, 600, 430},     {0.99, 450, 322}};
	for (const auto& c : cases)
	{
		const size_t before = plugFrame->resizeRequests ().size ();
		editor->resize (c.value);
		ASSERT_EQ (plugFrame->resizeRequests ().size (), before + 1) << c.value;
		EXPECT_EQ (plugFrame->resizeRequests ().back ().getWidth (), c.width) << c.value;
		EXPECT_EQ (plugFrame->resizeRequests ().back ().getHeight (), c.height) << c.value;
		EXPECT_EQ (frameWidth (), c.width) << c.value; // the host answered with onSize
	}
	// Values that are not a number or lie outside 0..1 are dropped, not limited to the nearest
	// preset, so the count of requests must stand still.
	const size_t before = plugFrame->resizeRequests ().size ();
	for (double bad : {std::numeric_limits<double>::quiet_NaN (), -0.1, 1.5})
		editor->resize (bad);
	EXPECT_EQ (plugFrame->resizeRequests ().size (), before);
}

TEST_F (Zoom, TheHostsProposalsAreKeptWithinTheLayoutsRange)
{
	struct Case
	{
		ViewRect proposed;
		int32_t width;
		int32_t height;
	};
	// The width decides and the height follows from it: 750 gives 750 * 430 / 600 = 537.5, cut to
	// 537, whatever height was proposed. Widths stop at 300 and 1200, half and twice the layout's
	// 600.
	const Case cases[] = {{ViewRect (0, 0, 2000, 500), 1200, 860},
	                      {ViewRect (0, 0, 280, 900), 300, 215},
	                      {ViewRect (0, 0, 750, 100), 750, 537},
	                      {ViewRect (0, 0, 600, 430), 600, 430}};
	EXPECT_EQ (editor->canResize (), Steinberg::kResultTrue);
	// Taken by value because checkSizeConstraint writes the corrected size back into the rectangle
	// it is given.
	for (auto c : cases)
	{
		EXPECT_EQ (editor->checkSizeConstraint (&c.proposed), Steinberg::kResultTrue);
		EXPECT_EQ (c.proposed.getWidth (), c.width);
		EXPECT_EQ (c.proposed.getHeight (), c.height);
	}
}

TEST_F (Zoom, OnSizeZoomsClampsAndRemembersWhatItApplied)
{
	ViewRect wide (0, 0, 900, 645);
	EXPECT_EQ (editor->onSize (&wide), Steinberg::kResultTrue);
	EXPECT_EQ (frame ()->getZoom (), 1.5);
	EXPECT_EQ (controller->getEditorRect ().getWidth (), 900);
	EXPECT_EQ (selectorShows (), "150%");
	// What is remembered is the limited size, 1200 by 860, not the host's rectangle; otherwise the
	// next editor would open from a size the layout cannot take.
	ViewRect huge (0, 0, 40000, 30000);
	editor->onSize (&huge);
	EXPECT_EQ (frameWidth (), 1200);
	EXPECT_EQ (controller->getEditorRect ().getWidth (), 1200);
	EXPECT_EQ (controller->getEditorRect ().getHeight (), 860);
	ViewRect taller (0, 0, 1200, 900); // the same width: the host's rectangle is recorded, nothing else changes
	EXPECT_EQ (editor->onSize (&taller), Steinberg::kResultTrue);
	ViewRect reported;
	editor->getSize (&reported);
	EXPECT_EQ (reported.getWidth (), 1200);
	// Still the 860 applied before, not the 900 the host has just reported.
	EXPECT_EQ (controller->getEditorRect ().getHeight (), 860);
	EXPECT_EQ (editor->onSize (nullptr), Steinberg::kInvalidArgument);
}

TEST_F (Zoom, TheSelectorShowsTheSizeInEffectWhenTheHostRefuses)
{
	plugFrame->setAcceptsResize (false);
	// The controller's stored value and the editor's are set separately here; the request to the
	// host is then expected from idle.
	ASSERT_TRUE (controller->getHiddenParameters ().setParamValue (0, 2. / 3.));
	ASSERT_TRUE (editor->setHiddenParameter (0, 2. / 3.));
	editor->idle ();
	EXPECT_EQ (plugFrame->resizeRequests ().size (), 1u);
	EXPECT_EQ (frameWidth (), 600);
	// The stored value stands for 200 %, but the refused request left the frame 600 wide, so the
	// selector has to fall back to the entry for that width.
	EXPECT_EQ (selectorShows (), "100%");
}

TEST_F (Zoom, AnEditorOpensAtTheRememberedSizeAndRenoiseIsToldItAtOnce)
{
	// Stored before createView, so that the new view finds it. The second editor shares the
	// controller and the plug frame with the fixture's own.
	controller->setEditorRect (ViewRect (0, 0, 1200, 860));
	IPtr<Steinberg::IPlugView> view = Steinberg::owned (controller->createView ("editor"));
	auto* second = static_cast<Ondrel3Editor*> (view.get ());
	second->setFrame (plugFrame);
	ASSERT_TRUE (second->openOffscreen ());
	second->restoreRememberedSize ();
	EXPECT_EQ (second->getFrame ()->getViewSize ().getWidth (), 1200);
	EXPECT_EQ (second->getViewSizeSelector ()->getItemName (second->getViewSizeSelector ()->getSelected ()), "200%");
	second->close ();
	second->setFrame (nullptr);

	// Renoise (and its plug-in server) asks the size before anything opens: the remembered one.
	for (const char16_t* name : {u"Renoise", u"AudioPluginServer64"})
	{
		// The host's name reaches the controller through the context given to initialize, so each
		// name needs a controller of its own.
		auto renoiseContext = Steinberg::owned (new host::HostContext (name, loop));
		auto renoise = Steinberg::owned (new Ondrel3Controller ());
		ASSERT_EQ (renoise->initialize (renoiseContext), Steinberg::kResultOk);
		renoise->setEditorRect (ViewRect (0, 0, 900, 645));
		IPtr<Steinberg::IPlugView> unopened = Steinberg::owned (renoise->createView ("editor"));
		ViewRect size;
		EXPECT_EQ (unopened->getSize (&size), Steinberg::kResultTrue);
		EXPECT_EQ (size.getWidth (), 900);
		// The view is let go before the controller it came from is terminated.
		unopened = nullptr;
		renoise->terminate ();
	}
}

} // namespace
} // namespace ondrel3::editortest
