// How a frame hands mouse events to its views: which view, in which coordinates, who keeps the
// mouse, and what the observers see first.
#include "RecordingView.h"

#include "gui/cframe.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace VSTGUI;
using ondrel3::guitest::EventLog;
using ondrel3::guitest::RecordingContainer;
using ondrel3::guitest::RecordingView;
using Entries = std::vector<std::string>;

namespace {

// The log is declared before the frame and so outlives it, which matters because the recording
// views inside the frame hold a reference to it.
struct FrameFixture : public ::testing::Test
{
	FrameFixture () : frame (owned (new CFrame (CRect (0, 0, 200, 100), nullptr))) {}

	void press (double x, double y, int32_t buttons = kLButton) { frame->platformOnMouseDown (CPoint (x, y), buttons); }
	void move (double x, double y, int32_t buttons = kLButton) { frame->platformOnMouseMoved (CPoint (x, y), buttons); }
	void release (double x, double y, int32_t buttons = kLButton) { frame->platformOnMouseUp (CPoint (x, y), buttons); }

	EventLog log;
	SharedPointer<CFrame> frame;
};

TEST_F (FrameFixture, PressGoesToTheTopmostVisibleEnabledChildUnderTheMouse)
{
	// Views added later lie above earlier ones, so the order of the four addView calls is the
	// stacking order from bottom to top.
	frame->addView (new RecordingView (CRect (0, 0, 100, 100), log, "bottom"));
	frame->addView (new RecordingView (CRect (50, 0, 150, 100), log, "top"));
	auto* hidden = new RecordingView (CRect (50, 0, 150, 100), log, "hidden");
	hidden->setVisible (false);
	frame->addView (hidden);
	auto* disabled = new RecordingView (CRect (50, 0, 150, 100), log, "disabled");
	disabled->setMouseEnabled (false);
	frame->addView (disabled);

	// At x = 60 all four views lie under the mouse, and the press passes the disabled and the
	// hidden one to reach "top". At x = 10 only "bottom" is there. At x = 180 there is no view, so
	// nothing is logged.
	press (60, 10);
	press (10, 10);
	press (180, 10);
	EXPECT_EQ (log.actions (), (Entries {"top down 60,10", "bottom down 10,10"}));
}

TEST_F (FrameFixture, ChildrenReceivePositionsInTheirParentsCoordinates)
{
	auto* group = new CViewContainer (CRect (100, 50, 200, 100));
	group->addView (new RecordingView (CRect (10, 10, 30, 30), log, "inner"));
	frame->addView (group);

	// The group starts at (100, 50), so 115,65 in the frame is 15,15 for its child, inside the
	// child's 10 to 30 square. The release at the frame's origin is far outside, but still goes to
	// the pressed child and becomes -100,-50.
	press (115, 65);
	release (0, 0);
	EXPECT_EQ (log.actions (), (Entries {"inner down 15,15", "inner up -100,-50"}));
}

TEST_F (FrameFixture, ThePressedViewKeepsTheMouseUntilRelease)
{
	frame->addView (new RecordingView (CRect (0, 0, 50, 100), log, "a"));
	frame->addView (new RecordingView (CRect (50, 0, 100, 100), log, "b"));

	press (10, 10);
	move (70, 10);
	release (70, 10);
	log.entries.clear ();
	// The mouse already crossed into "b" during the captured move, so its entered entry was
	// cleared with the rest and a plain move is the only thing left to log.
	move (75, 10, 0);
	EXPECT_EQ (log.entries, (Entries {"b moved 75,10"}));
}

TEST_F (FrameFixture, CapturedMovesAndReleaseReachTheViewThatTookThePress)
{
	frame->addView (new RecordingView (CRect (0, 0, 50, 100), log, "a"));
	frame->addView (new RecordingView (CRect (50, 0, 100, 100), log, "b"));

	press (10, 10);
	log.entries.clear ();
	move (70, 10);
	release (70, 10);
	// Entering and leaving follow the pointer even while a view holds the mouse. Only the move and
	// the release are redirected to "a", and the crossing is reported before the move that caused
	// it.
	const Entries expected {"a exited", "b entered", "a moved 70,10", "a up 70,10"};
	EXPECT_EQ (log.entries, expected);
}

TEST_F (FrameFixture, ATransparentViewThatIgnoresAPressLetsTheViewBeneathHaveIt)
{
	frame->addView (new RecordingView (CRect (0, 0, 100, 100), log, "beneath"));
	// Passing a press on takes two conditions: the view answers that it did not handle it, and it
	// is transparent. The second half of the test takes away only the transparency.
	auto* glass = new RecordingView (CRect (0, 0, 100, 100), log, "glass", kMouseEventNotHandled);
	glass->setTransparency (true);
	frame->addView (glass);
	press (10, 10);
	EXPECT_EQ (log.actions (), (Entries {"glass down 10,10", "beneath down 10,10"}));

	log.entries.clear ();
	glass->setTransparency (false);
	press (10, 10);
	// The answer is still "not handled", but an opaque view ends the search, so the view beneath
	// gets nothing.
	EXPECT_EQ (log.actions (), (Entries {"glass down 10,10"}));
}

TEST_F (FrameFixture, EnteredAndExitedFollowTheNestingOfViews)
{
	auto* outer = new RecordingContainer (CRect (0, 0, 100, 100), log, "outer");
	outer->addView (new RecordingView (CRect (10, 10, 50, 50), log, "inner"));
	frame->addView (outer);

	move (20, 20, 0);
	move (80, 80, 0);
	move (150, 50, 0);
	// The container logs no moves, so only crossings show for it. Going to 80,80 leaves the inner
	// view but stays in the outer one, which is therefore exited only at x = 150. Entering runs
	// from the outside in, leaving from the inside out.
	const Entries expected {"outer entered", "inner entered", "inner moved 20,20", "inner exited", "outer exited"};
	EXPECT_EQ (log.entries, expected);
}

TEST_F (FrameFixture, WheelGoesToTheViewUnderTheMouse)
{
	frame->addView (new RecordingView (CRect (0, 0, 50, 100), log, "a"));
	frame->addView (new RecordingView (CRect (50, 0, 100, 100), log, "b"));
	// The distance of -1 is what turns the entry into "wheel-". The second call hits no view, so
	// it answers false and adds no entry.
	EXPECT_TRUE (frame->platformOnWheel (CPoint (60, 5), kMouseWheelAxisY, -1.f, 0));
	EXPECT_FALSE (frame->platformOnWheel (CPoint (160, 5), kMouseWheelAxisY, 1.f, 0));
	EXPECT_EQ (log.actions (), (Entries {"b wheel- 60,5"}));
}

TEST_F (FrameFixture, ZoomedWindowPositionsReachViewsInLogicalCoordinates)
{
	frame->addView (new RecordingView (CRect (100, 50, 110, 60), log, "small"));
	ASSERT_TRUE (frame->setZoom (2.));
	// The frame's own size is in window pixels and grows with the zoom, while the child keeps the
	// rectangle it was given.
	EXPECT_EQ (frame->getViewSize (), CRect (0, 0, 400, 200));
	// Divided by the zoom of 2 this is (102.5, 52.5), inside the small view. The log cuts the
	// fractions off, hence 102,52.
	press (205, 105);
	press (150, 90); // logical (75, 45): outside
	EXPECT_EQ (log.actions (), (Entries {"small down 102,52"}));
}

// Logs presses into the same log as the views, so the order between observer and view can be
// checked. A test changes the answer between presses to let one through or to hold it back.
struct Observer : public IMouseObserver
{
	explicit Observer (EventLog& log) : log (log) {}
	void onMouseEntered (CView*, CFrame*) override {}
	void onMouseExited (CView*, CFrame*) override {}
	CMouseEventResult onMouseDown (CFrame*, const CPoint& where, const CButtonState&) override
	{
		log.add ("observer", "down", where);
		return answer;
	}
	EventLog& log;
	CMouseEventResult answer {kMouseEventNotHandled};
};

TEST_F (FrameFixture, MouseObserversSeeAPressFirstAndCanKeepItFromTheViews)
{
	frame->addView (new RecordingView (CRect (0, 0, 100, 100), log, "view"));
	Observer observer (log);
	frame->registerMouseObserver (&observer);
	// With a zoom in place the test also shows that observers get logical positions: a press at
	// 20,20 reaches both observer and view as 10,10.
	ASSERT_TRUE (frame->setZoom (2.));
	press (20, 20);
	observer.answer = kMouseEventHandled;
	press (30, 30);
	// The observer lives on the test's stack and dies before the fixture's frame, so it must be
	// taken out of the frame here.
	frame->unregisterMouseObserver (&observer);
	press (40, 40);
	// The press at 30,30 appears for the observer only, because it answered "handled". The one at
	// 40,40 appears for the view only, because the observer is gone by then.
	const Entries expected {"observer down 10,10", "view down 10,10", "observer down 15,15", "view down 20,20"};
	EXPECT_EQ (log.actions (), expected);
}

/** Removes itself from its parent while handling the press, as a closing pop-up does. */
class SelfRemovingView : public CView
{
public:
	using CView::CView;
	CMouseEventResult onMouseDown (CPoint&, const CButtonState&) override
	{
		// The parent must be a container for this cast to hold. No member is used after the
		// removal, so the method does not depend on the view outliving this call.
		static_cast<CViewContainer*> (getParentView ())->removeView (this);
		return kMouseEventHandled;
	}
};

TEST_F (FrameFixture, AViewMayRemoveItselfInsideItsOwnHandler)
{
	frame->addView (new SelfRemovingView (CRect (0, 0, 100, 100)));
	// The move makes the view the one under the mouse before the press removes it, so the frame
	// has to forget it both as hovered and as pressed view. The release and the move that follow
	// would reach it if either were kept.
	move (10, 10, 0);
	press (10, 10);
	release (10, 10);
	move (20, 20, 0);
	EXPECT_EQ (frame->getNbViews (), 0u);
	EXPECT_EQ (frame->getMouseDownView (), nullptr);
}

} // namespace

namespace {

struct ZoomCase
{
	double zoom;
	CRect size;
};

class FrameZoom : public ::testing::TestWithParam<ZoomCase>
{};

// Each case starts from a new frame of 600 by 430, so the presets do not build on one another.
TEST_P (FrameZoom, TheFrameTakesTheLogicalSizeTimesTheZoomTruncated)
{
	auto frame = owned (new CFrame (CRect (0, 0, 600, 430), nullptr));
	ASSERT_TRUE (frame->setZoom (GetParam ().zoom));
	EXPECT_EQ (frame->getViewSize (), GetParam ().size);
	EXPECT_DOUBLE_EQ (frame->getZoom (), GetParam ().zoom);
}

INSTANTIATE_TEST_SUITE_P (Presets, FrameZoom,
                          ::testing::Values (ZoomCase {1., CRect (0, 0, 600, 430)},
                                             ZoomCase {0.75, CRect (0, 0, 450, 322)},
                                             ZoomCase {1.5, CRect (0, 0, 900, 645)},
                                             ZoomCase {2., CRect (0, 0, 1200, 860)},
                                             ZoomCase {1.25, CRect (0, 0, 750, 537)}));

TEST (FrameZoomRefusal, ZeroNegativeAndNonFiniteZoomsChangeNothing)
{
	auto frame = owned (new CFrame (CRect (0, 0, 600, 430), nullptr));
	// A zoom other than 1 is set first, so a refusal that fell back to the default would be
	// noticed as well as one that took the bad value.
	frame->setZoom (1.5);
	for (double bad : {0., -1., std::nan (""), double (INFINITY)})
		EXPECT_FALSE (frame->setZoom (bad));
	EXPECT_DOUBLE_EQ (frame->getZoom (), 1.5);
	EXPECT_EQ (frame->getViewSize ().getWidth (), 900.);
}

} // namespace
