// Opening and closing: a closed editor leaves nothing behind (views, bitmaps, timers, parameter
// dependents, the controller's pointer), however the host ends it.
#include "EditorFixture.h"

#include "gui/offscreen.h"
#include "gui/platformbitmap.h"

namespace ondrel3::editortest {
namespace {

using Steinberg::FObject;
using Steinberg::UpdateHandler;

// Counts what an open editor holds (views, bitmaps, decoded image bytes, timers and parameter
// dependents) and checks that closing gives it all back. A Footprint is a snapshot of these
// counts. The tests that compare footprints close the fixture's own editor first and take that
// state as the baseline, since its views and timers would otherwise be counted too.
size_t parameterDependents ()
{
	return static_cast<UpdateHandler*> (FObject::getUpdateHandler ())->countDependencies ();
}

struct Footprint
{
	int32_t views;
	size_t bitmaps;
	size_t decodedBytes;
	size_t timers;
	size_t dependents;

	bool operator== (const Footprint&) const = default;
};

// GoogleTest uses this operator to print both footprints when a comparison fails.
std::ostream& operator<< (std::ostream& out, const Footprint& f)
{
	return out << f.views << " views, " << f.bitmaps << " bitmaps (" << f.decodedBytes << " bytes decoded), "
	           << f.timers << " timers, " << f.dependents << " dependents";
}

class EditorLifecycle : public EditorFixture
{
protected:
	Footprint footprint () const
	{
		return {VSTGUI::CView::liveCount (), VSTGUI::IPlatformBitmap::liveCount (),
		        VSTGUI::IPlatformBitmap::decodedBytes (), loop->timerCount (), parameterDependents ()};
	}
};

TEST_F (EditorLifecycle, SubscribesToEveryParameterWhileOpen)
{
	// Ids 0 to 54 make 55, less the two left out: 53.
	EXPECT_EQ (parameterDependents (), 53u); // ids 0..54 but 45 and 54
	EXPECT_EQ (controller->getEditor (), editor);
	EXPECT_EQ (loop->timerCount (), 4u); // idle, the scopes' refresh, painting; the pop-up timer waits
	editor->close ();
	EXPECT_EQ (parameterDependents (), 0u);
	EXPECT_EQ (controller->getEditor (), nullptr);
	EXPECT_EQ (loop->timerCount (), 0u);
	EXPECT_EQ (editor->getFrame (), nullptr);
	EXPECT_EQ (editor->getControl (0), nullptr);
}

TEST_F (EditorLifecycle, ClosingTwiceOrBeforeOpeningDoesNothing)
{
	editor->close ();
	const Footprint closed = footprint ();
	editor->close ();
	EXPECT_EQ (footprint (), closed);
	IPtr<Steinberg::IPlugView> unopened = Steinberg::owned (controller->createView ("editor"));
	// The unopened view is still alive at the comparison below, so creating one must not add to
	// any count.
	static_cast<Ondrel3Editor*> (unopened.get ())->close ();
	EXPECT_EQ (footprint (), closed);
}

TEST_F (EditorLifecycle, AClosedEditorHearsNothing)
{
	editor->close ();
	automate (0, 1.);
	automate (4, 0.);
	// These calls reach an editor whose frame and controls are gone, and each has to return
	// without touching them.
	editor->setParameter (0, 0.3);
	editor->idle ();
	const int8_t samples[4] = {100, 100, 100, 100};
	editor->processOscilloscope (samples, 4, 0);
	EXPECT_FALSE (editor->isOpen ());
	EXPECT_FALSE (editor->setHiddenParameter (0, 0.5));
	EXPECT_EQ (controller->setHiddenParamNormalized (0, 0.5), Steinberg::kResultFalse);
}

TEST_F (EditorLifecycle, TwoViewsOfOneControllerKeepTheNewerRegistered)
{
	Ondrel3Editor* second = openEditor ();
	ASSERT_NE (second, nullptr);
	EXPECT_EQ (controller->getEditor (), second);
	// Closing the older view must leave the controller's pointer alone, because it now belongs to
	// the newer one.
	editor->close ();
	EXPECT_EQ (controller->getEditor (), second);
	automate (2, 0.9); // still reaches the open one
	EXPECT_FLOAT_EQ (second->getControl (2)->getValue (), 0.9f);
	second->close ();
	EXPECT_EQ (controller->getEditor (), nullptr);
}

TEST_F (EditorLifecycle, AViewReleasedWithoutClosingLeavesNothingRegistered)
{
	editor->close ();
	const Footprint closed = footprint ();
	{
		IPtr<Steinberg::IPlugView> view = Steinberg::owned (controller->createView ("editor"));
		ASSERT_TRUE (static_cast<Ondrel3Editor*> (view.get ())->openOffscreen ());
		// Shows that opening does change the counts, so the equality after the release means
		// something.
		EXPECT_NE (footprint (), closed);
	}
	EXPECT_EQ (footprint (), closed);
	EXPECT_EQ (controller->getEditor (), nullptr);
}

TEST_F (EditorLifecycle, AThousandOpensAndClosesWithZoomAndDrawingLeaveTheFootprintAsItWas)
{
	editor->close ();
	const Footprint closed = footprint ();
	IPtr<Steinberg::IPlugView> view = Steinberg::owned (controller->createView ("editor"));
	auto* cycled = static_cast<Ondrel3Editor*> (view.get ());
	const double zooms[] = {1., 1.5, 2., 0.75};
	// The same view is reopened each round, so every open also starts from what the last close
	// left.
	for (int round = 0; round < 1000; ++round)
	{
		ASSERT_TRUE (cycled->openOffscreen ());
		cycled->getFrame ()->setZoom (zooms[round % 4]);
		automate (3, (round % 100) / 100.);
		cycled->idle ();
		// Now and then the frame paints, decoding every image the panel draws at this zoom.
		loop->advance (round % 50 == 0 ? 20 : 10);
		cycled->close ();
		// Round 999 is no multiple of 50 and is named so that the final state is checked too.
		if (round % 50 == 0 || round == 999)
		{
			ASSERT_EQ (footprint (), closed) << "round " << round;
		}
	}
}

} // namespace
} // namespace ondrel3::editortest
