// The editor binding and the X11 window, against a real X server (Xvfb, started by
// run-with-xvfb.sh): embedding in a host window, synthetic clicks, XDND file drops, resizing,
// timers on the host's run loop, and opening and closing many times.
#include "RecordingView.h"
#include "XTestSupport.h"

#include "gui/vst3/vstguieditor.h"
#include "gui/x11/x11frame.h"
#include "host/ComponentHandlerRecorder.h"
#include "host/PlugFrame.h"
#include "host/RunLoop.h"
#include "sdk/runloopregistry.h"

#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace Steinberg;
using ondrel3::guitest::EventLog;
using ondrel3::guitest::RecordingView;
using ondrel3::guitest::XTestSession;

namespace {

// Accepts what is dragged over it and keeps what the tests check: the number of enters and leaves,
// the file paths of a drop and its position.
struct DropRecorder : public IDropTarget
{
	DragOperation onDragEnter (DragEventData) override
	{
		++enters;
		return DragOperation::Copy;
	}
	DragOperation onDragMove (DragEventData) override { return DragOperation::Move; }
	void onDragLeave (DragEventData) override { ++leaves; }
	bool onDrop (DragEventData data) override
	{
		for (uint32_t i = 0; i < data.drag->getCount (); ++i)
		{
			const void* bytes = nullptr;
			IDataPackage::Type type;
			// The string is built from the returned size, so the bytes need no terminating zero.
			// Items of other types are skipped.
			const uint32_t size = data.drag->getData (i, bytes, type);
			if (type == IDataPackage::kFilePath)
				paths.emplace_back (static_cast<const char*> (bytes), size);
		}
		dropPosition = data.pos;
		return true;
	}
	int enters {0};
	int leaves {0};
	std::vector<std::string> paths;
	CPoint dropPosition;
};

/** A small editor: a 200 x 100 frame with a clickable view and a drop area. */
class TestEditor : public Vst::VSTGUIEditor
{
public:
	TestEditor (void* controller, EventLog& log, DropRecorder& drops)
	: VSTGUIEditor (controller, nullptr),
	  log (log),
	  drops (drops)
	{
		// The size is set before attaching, so the editor can report 200 x 100 while it has no
		// frame yet.
		ViewRect initial (0, 0, 200, 100);
		setRect (initial);
	}

	// Builds the whole view tree before opening the window. The button covers 50,20 to 100,60 and
	// the drop area the right-hand 80 pixels; the click and drag positions in the tests rely on
	// these rectangles.
	bool PLUGIN_API open (void* parent, const PlatformType& type) override
	{
		++opens;
		frame = new CFrame (CRect (0, 0, 200, 100), this);
		frame->setBackgroundColor (CColor (30, 30, 30, 255));
		frame->addView (new RecordingView (CRect (50, 20, 100, 60), log, "button"));
		auto* dropArea = new CViewContainer (CRect (120, 0, 200, 100));
		dropArea->setDropTarget (&drops);
		frame->addView (dropArea);
		if (!frame->open (parent, type))
		{
			// A frame that failed to open is released with forget, not closed. Clearing the
			// pointer keeps close and windowId from using it afterwards.
			frame->forget ();
			frame = nullptr;
			return false;
		}
		return true;
	}

	void PLUGIN_API close () override
	{
		// Taking the pointer out first means that windowId already answers 0 while the frame is
		// closing.
		if (frame)
			std::exchange (frame, nullptr)->close ();
	}

	CMessageResult notify (CBaseObject* sender, IdStringPtr message) override
	{
		// Ticks are counted on the way through; the base class still gets the message and does its
		// own idle work.
		if (message == CVSTGUITimer::kMsgTimer)
			++idleTicks;
		return VSTGUIEditor::notify (sender, message);
	}

	// Answers 0 while there is no frame, which attachAndShow uses to tell that no window can be
	// waited for yet.
	uint32_t windowId () const { return frame ? X11::getFrameWindowId (frame->getPlatformFrame ()) : 0; }

	EventLog& log;
	DropRecorder& drops;
	int opens {0};
	int idleTicks {0};
};

/** The presses and releases in the log, without hovering. */
std::vector<std::string> clicks (const EventLog& log)
{
	std::vector<std::string> result;
	// The spaces around the words make them match the action in an entry such as "button down
	// 75,40" and not part of a view's name.
	for (const auto& entry : log.actions ())
		if (entry.find (" down ") != std::string::npos || entry.find (" up ") != std::string::npos)
			result.push_back (entry);
	return result;
}

// Gives each test its own X connection, host window, run loop and unattached editor. X requests
// and events are asynchronous, so the tests run the loop with pumpUntil until an expected state
// shows up instead of checking straight after an action.
class EditorWindow : public ::testing::Test
{
protected:
	void SetUp () override
	{
		if (!x.connected ())
		{
			// A missing server skips the test only when this variable is set; otherwise it is a
			// failure, so a broken setup does not pass unnoticed. In both cases the test body is
			// left out.
			if (std::getenv ("ONDREL3_XVFB_UNAVAILABLE"))
				GTEST_SKIP () << "Xvfb could not be started";
			FAIL () << "no X server at DISPLAY";
		}
		hostWindow = x.createHostWindow (400, 300);
		// The host window has to be on screen first, since a child window is viewable only when
		// its ancestors are.
		ASSERT_TRUE (x.pumpUntil (*loop, [&] { return x.isViewable (hostWindow); }));
	}

	void TearDown () override
	{
		// Also runs after a skipped or failed SetUp and after tests that removed the editor
		// themselves, hence the check.
		if (editor->isAttached ())
			editor->removed ();
	}

	// An X window is a number and not an address; it is widened to pointer size to pass through
	// the parent argument.
	void* parent () const { return reinterpret_cast<void*> (uintptr_t (hostWindow)); }

	bool attachAndShow ()
	{
		// The plug frame has to be set before attaching, because it leads to the host's run loop
		// and attached refuses to work without one.
		editor->setFrame (plugFrame);
		if (editor->attached (parent (), kPlatformTypeX11EmbedWindowID) != kResultTrue)
			return false;
		return x.pumpUntil (*loop, [&] { return editor->windowId () != 0 && x.isViewable (editor->windowId ()); });
	}

	void click (int16_t x0, int16_t y0)
	{
		x.movePointer (x0, y0);
		// The condition is never true, so this runs the loop for its full limit and lets the
		// pointer move be handled before the button is pressed. The press and release are only
		// sent here; callers have to pump the loop to see them arrive.
		x.pumpUntil (
		    *loop, [] { return false; }, 50);
		x.pressButton (1);
		x.releaseButton (1);
	}

	XTestSession x;
	xcb_window_t hostWindow {0};
	IPtr<ondrel3::host::RunLoop> loop {Steinberg::owned (new ondrel3::host::RunLoop)};
	IPtr<ondrel3::host::PlugFrame> plugFrame {Steinberg::owned (new ondrel3::host::PlugFrame (loop))};
	EventLog log;
	DropRecorder drops;
	// Declared last because the editor holds references to log and drops: members are destroyed in
	// reverse order, so the editor goes first.
	IPtr<TestEditor> editor {Steinberg::owned (new TestEditor (nullptr, log, drops))};
};

TEST_F (EditorWindow, EmbedsAsAnXEmbedChildOfTheHostWindow)
{
	ASSERT_TRUE (attachAndShow ());
	EXPECT_EQ (x.children (hostWindow), std::vector<xcb_window_t> {editor->windowId ()});
	// The XEMBED property holds the protocol version, 0, and the flags, where 1 asks for the
	// window to be mapped.
	EXPECT_EQ (x.readProperty32 (editor->windowId (), "_XEMBED_INFO"), (std::vector<uint32_t> {0, 1}));
	// The value is the XDND protocol version the window supports.
	EXPECT_EQ (x.readProperty32 (editor->windowId (), "XdndAware"), (std::vector<uint32_t> {5}));
	uint16_t width = 0, height = 0;
	ASSERT_TRUE (x.geometry (editor->windowId (), width, height));
	EXPECT_EQ (width, 200);
	EXPECT_EQ (height, 100);
	EXPECT_EQ (Steinberg::RunLoopRegistry::current (), static_cast<Linux::IRunLoop*> (loop.get ()));
}

TEST_F (EditorWindow, ASyntheticClickReachesTheViewUnderThePointer)
{
	ASSERT_TRUE (attachAndShow ());
	click (10, 10); // on the frame, not the view
	click (75, 40);
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return clicks (log).size () >= 2; }));
	// Events arrive in order, so had the first click reached the button, its entries would stand
	// ahead of these two.
	EXPECT_EQ (clicks (log), (std::vector<std::string> {"button down 75,40", "button up 75,40"}));
}

TEST_F (EditorWindow, DoubleClicksWheelsRightClicksAndModifiersArriveAsButtonState)
{
	ASSERT_TRUE (attachAndShow ());
	click (60, 30);
	// The pointer is still at 60,30 from the click before, so this quick second press counts as a
	// double click.
	x.pressButton (1);
	x.releaseButton (1);
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return clicks (log).size () >= 4; }));
	x.pressButton (3);
	x.releaseButton (3);
	const uint8_t shift = x.keycodeOf (0xffe1); // Shift_L
	ASSERT_NE (shift, 0);
	// Shift is held around both button events, yet only the press is logged with it.
	x.pressKey (shift);
	x.pressButton (1);
	x.releaseButton (1);
	x.releaseKey (shift);
	// X reports wheel steps as buttons 4 and 5. Each press and release pair gives a single entry,
	// so the total is four for the double click, two each for right and shift, and two for the
	// wheel.
	x.pressButton (4);
	x.releaseButton (4);
	x.pressButton (5);
	x.releaseButton (5);
	// Pointer moves may come in between: only the button events count towards the ten.
	const auto buttonEvents = [&] {
		std::vector<std::string> events;
		for (const auto& entry : log.actions ())
			if (entry.find (" moved ") == std::string::npos)
				events.push_back (entry);
		return events;
	};
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return buttonEvents ().size () >= 10; }));
	const std::vector<std::string> seen = buttonEvents ();
	const std::vector<std::string> expected {
	    "button down 60,30",       "button up 60,30",    "button down 60,30 double", "button up 60,30",
	    "button down 60,30 right", "button up 60,30",    "button down 60,30 shift",  "button up 60,30",
	    "button wheel+ 60,30",     "button wheel- 60,30"};
	EXPECT_EQ (seen, expected);
}

TEST_F (EditorWindow, DrawsIntoTheWindowAndRedrawsWhatBecomesInvalid)
{
	ASSERT_TRUE (attachAndShow ());
	const xcb_window_t window = editor->windowId ();
	// The background colour 30,30,30 is 1e1e1e in hexadecimal.
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return x.pixel (window, 10, 10) == 0x1e1e1e; }));
	auto* patch = new CViewContainer (CRect (0, 70, 40, 100));
	patch->setBackgroundColor (CColor (255, 0, 0, 255));
	// The test asks for no redraw itself: adding the patch, and hiding it later, must invalidate
	// its area. The pixel at 45,80 lies just right of the patch, which ends at 40, and keeps the
	// background.
	editor->getFrame ()->addView (patch);
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return x.pixel (window, 20, 80) == 0xff0000; }));
	EXPECT_EQ (x.pixel (window, 45, 80), 0x1e1e1eu);
	patch->setVisible (false);
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return x.pixel (window, 20, 80) == 0x1e1e1e; }));
}

TEST_F (EditorWindow, QueuedPointerMotionIsMergedIntoItsLatestPosition)
{
	ASSERT_TRUE (attachAndShow ());
	x.movePointer (60, 30);
	x.pressButton (1);
	// The press has to be handled before the moves are sent, so that all of them belong to the
	// same drag.
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return !clicks (log).empty (); }));
	// Fifty moves reach the server before the window reads any of them.
	for (int16_t step = 1; step <= 50; ++step)
		x.movePointer (int16_t (60 + step % 30), int16_t (30 + step % 20));
	// Searches from the newest entry backwards and returns an empty string while there is no move.
	const auto lastMove = [&] {
		const auto actions = log.actions ();
		for (auto it = actions.rbegin (); it != actions.rend (); ++it)
			if (it->find (" moved ") != std::string::npos)
				return *it;
		return std::string ();
	};
	// The last step is 50: 60 + 50 % 30 is 80 and 30 + 50 % 20 is 40. No earlier step gives this
	// pair, so finding it proves that the final position was not lost in merging.
	EXPECT_TRUE (x.pumpUntil (*loop, [&] { return lastMove ().find ("moved 80,40") != std::string::npos; }));
	x.releaseButton (1);
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return clicks (log).size () >= 2; }));
	const auto actions = log.actions ();
	const auto moves = std::count_if (actions.begin (), actions.end (), [] (const std::string& entry) {
		return entry.find (" moved ") != std::string::npos;
	});
	// The moves may arrive in several batches, so the exact count is open; fewer than half of the
	// fifty is enough to show merging.
	EXPECT_LT (moves, 25);
}

TEST_F (EditorWindow, ClicksAreConvertedBackFromTheZoom)
{
	ASSERT_TRUE (attachAndShow ());
	editor->getFrame ()->setZoom (2.);
	uint16_t width = 0, height = 0;
	// The zoom doubles the window from 200 x 100 to 400 x 200, and the click must wait for that.
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return x.geometry (editor->windowId (), width, height) && width == 400; }));
	EXPECT_EQ (height, 200);
	// Divided by 2 this is 75,40, on the button. Unconverted, 150,80 would miss it.
	click (150, 80);
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return !clicks (log).empty (); }));
	EXPECT_EQ (clicks (log).front (), "button down 75,40");
}

TEST_F (EditorWindow, AnXdndDropOfAFileReachesTheDropTarget)
{
	ASSERT_TRUE (attachAndShow ());
	ondrel3::guitest::XdndDragSource source (x, editor->windowId ());
	EXPECT_EQ (source.hover (*loop, 150, 50), 1);
	EXPECT_EQ (drops.enters, 1);
	// A URI list with CRLF line ends: %20 has to be decoded to a space, and the http entry must be
	// left out because it is not a file.
	const std::string list = "file:///tmp/ondrel3%20drops/one.vstpreset\r\nhttp://example.com/x\r\nfile:///two\r\n";
	EXPECT_EQ (source.drop (*loop, list), 1);
	EXPECT_EQ (drops.paths, (std::vector<std::string> {"/tmp/ondrel3 drops/one.vstpreset", "/two"}));
	EXPECT_EQ (drops.dropPosition, CPoint (150, 50));
}

TEST_F (EditorWindow, ADragOutsideEveryDropTargetIsRefused)
{
	ASSERT_TRUE (attachAndShow ());
	ondrel3::guitest::XdndDragSource source (x, editor->windowId ());
	// 20,20 is left of the drop area, so the source is told 0 for refused and the target hears
	// nothing.
	EXPECT_EQ (source.hover (*loop, 20, 20), 0);
	EXPECT_EQ (drops.enters, 0);
}

TEST_F (EditorWindow, OnSizeResizesTheWindowWithoutCallingTheHost)
{
	ASSERT_TRUE (attachAndShow ());
	ViewRect size (0, 0, 300, 150);
	EXPECT_EQ (editor->onSize (&size), kResultTrue);
	uint16_t width = 0, height = 0;
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return x.geometry (editor->windowId (), width, height) && width == 300; }));
	EXPECT_EQ (height, 150);
	EXPECT_EQ (editor->getFrame ()->getViewSize (), CRect (0, 0, 300, 150));
	// The size came from the host, so asking the host for it again could start a circle of resize
	// calls.
	EXPECT_TRUE (plugFrame->resizeRequests ().empty ());
	ViewRect reported;
	editor->getSize (&reported);
	EXPECT_EQ (reported.getWidth (), 300);
}

TEST_F (EditorWindow, TheIdleTimerTicksEveryHundredMillisecondsOnTheHostRunLoop)
{
	ASSERT_TRUE (attachAndShow ());
	// Ticks may already have come in while the window was being shown, so only the difference is
	// compared: 1000 / 100 gives 10. After removal the same advance must add none.
	const int before = editor->idleTicks;
	loop->advance (1000);
	EXPECT_EQ (editor->idleTicks - before, 10);
	editor->removed ();
	loop->advance (1000);
	EXPECT_EQ (editor->idleTicks - before, 10);
}

TEST_F (EditorWindow, OpensAndClosesAHundredTimesLeavingNothingBehind)
{
	for (int i = 0; i < 100; ++i)
	{
		ASSERT_EQ (editor->attached (parent (), kPlatformTypeX11EmbedWindowID), i == 0 ? kResultFalse : kResultTrue)
		    << "round " << i;
		if (i == 0)
		{
			editor->setFrame (plugFrame); // the first round shows a refusal without a run loop
			continue;
		}
		// Lets the open editor handle its events and one timer period, so that each round closes
		// an editor that has been in use.
		loop->dispatchReadyEvents ();
		loop->advance (100);
		ASSERT_EQ (editor->removed (), kResultTrue);
		// Checked in every round, so that a leftover handler or timer is reported with the round
		// that left it.
		ASSERT_EQ (loop->eventHandlerCount (), 0u) << "round " << i;
		ASSERT_EQ (loop->timerCount (), 0u) << "round " << i;
	}
	// The refused first round does not get as far as open, which leaves 99 of the 100.
	EXPECT_EQ (editor->opens, 99);
	EXPECT_EQ (Steinberg::RunLoopRegistry::current (), nullptr);
	// Gives the X server time to carry out the last window's destruction before its children are
	// listed.
	x.pumpUntil (
	    *loop, [] { return false; }, 50);
	EXPECT_TRUE (x.children (hostWindow).empty ());
}

TEST_F (EditorWindow, AParentThatDoesNotExistIsRefusedCleanly)
{
	editor->setFrame (plugFrame);
	EXPECT_EQ (editor->attached (reinterpret_cast<void*> (uintptr_t (0x7ffffff)), kPlatformTypeX11EmbedWindowID),
	           kResultFalse);
	// A failed attach has to undo its own setup: no event handler, timer or registered run loop
	// may remain.
	EXPECT_FALSE (editor->isAttached ());
	EXPECT_EQ (loop->eventHandlerCount (), 0u);
	EXPECT_EQ (loop->timerCount (), 0u);
	EXPECT_EQ (Steinberg::RunLoopRegistry::current (), nullptr);
}

TEST_F (EditorWindow, AViewClosingTheEditorFromItsOwnClickIsSafe)
{
	ASSERT_TRUE (attachAndShow ());
	struct Closer : public CView
	{
		Closer (TestEditor* editor) : CView (CRect (0, 0, 40, 40)), editor (editor) {}
		CMouseEventResult onMouseDown (CPoint&, const CButtonState&) override
		{
			// This closes the frame that holds this view while the click is still being
			// dispatched. Nothing after the call may touch a member, so only a constant is
			// returned.
			editor->removed ();
			return kMouseEventHandled;
		}
		TestEditor* editor;
	};
	editor->getFrame ()->addView (new Closer (editor));
	click (10, 10);
	ASSERT_TRUE (x.pumpUntil (*loop, [&] { return !editor->isAttached (); }));
	// The button release may still be on its way when the editor is gone, so the loop runs on to
	// let it arrive.
	x.pumpUntil (
	    *loop, [] { return false; }, 50);
	EXPECT_EQ (loop->eventHandlerCount (), 0u);
	EXPECT_EQ (loop->timerCount (), 0u);
}

} // namespace
