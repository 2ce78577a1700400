// Drags go to the innermost container under the pointer that has a drop target, in window
// pixels converted back from the zoom.
#include "gui/cframe.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

// Writes its callbacks to a log shared with the other target, so the order across both can be
// checked. Entering answers Copy and moving answers Move, so the value a frame call returns tells
// which of the two callbacks ran.
struct NamedTarget : public IDropTarget
{
	NamedTarget (std::string name, std::vector<std::string>& log) : name (std::move (name)), log (log) {}
	DragOperation onDragEnter (DragEventData) override
	{
		log.push_back (name + " enter");
		return DragOperation::Copy;
	}
	DragOperation onDragMove (DragEventData) override
	{
		log.push_back (name + " move");
		return DragOperation::Move;
	}
	void onDragLeave (DragEventData) override { log.push_back (name + " leave"); }
	bool onDrop (DragEventData data) override
	{
		log.push_back (name + " drop " + std::to_string (int (data.pos.x)) + "," + std::to_string (int (data.pos.y)) +
		               " items " + std::to_string (data.drag->getCount ()));
		return true;
	}
	std::string name;
	std::vector<std::string>& log;
};

TEST (DropDispatch, TheInnermostContainerWithADropTargetTakesTheDrag)
{
	std::vector<std::string> log;
	NamedTarget panelTarget ("panel", log);
	NamedTarget innerTarget ("inner", log);
	// The frame is declared after both targets, so it is destroyed before the objects its
	// containers point to.
	auto frame = owned (new CFrame (CRect (0, 0, 200, 100), nullptr));
	auto* panel = new CViewContainer (CRect (0, 0, 200, 100));
	panel->setDropTarget (&panelTarget);
	auto* inner = new CViewContainer (CRect (100, 50, 150, 100));
	inner->setDropTarget (&innerTarget);
	panel->addView (inner);
	// At zoom 2 the first two positions become 10,10 and 20,20. Both lie inside this container, so
	// the search has to fall back to the panel around it.
	auto* plain = new CViewContainer (CRect (0, 0, 50, 50)); // no target of its own
	panel->addView (plain);
	frame->addView (panel);
	frame->setZoom (2.);

	DataPackage package;
	package.addFilePath ("/a.vstpreset");
	auto at = [&] (double x, double y) { return DragEventData {&package, CPoint (x, y), CButtonState ()}; };
	EXPECT_EQ (frame->platformOnDragEnter (at (20, 20)), DragOperation::Copy);
	EXPECT_EQ (frame->platformOnDragMove (at (40, 40)), DragOperation::Move);
	// 220,120 becomes 110,60, inside inner. Crossing into another target sends a leave to the old
	// one and an enter to the new one, so this move returns the enter's Copy.
	EXPECT_EQ (frame->platformOnDragMove (at (220, 120)), DragOperation::Copy); // into inner
	EXPECT_TRUE (frame->platformOnDrop (at (220, 120)));
	// The drop position stays in frame coordinates: relative to inner it would be 10,10. No leave
	// follows the drop.
	const std::vector<std::string> expected {"panel enter", "panel move", "panel leave", "inner enter",
	                                         "inner drop 110,60 items 1"};
	EXPECT_EQ (log, expected);
}

TEST (DropDispatch, WithoutADropTargetNothingIsAccepted)
{
	auto frame = owned (new CFrame (CRect (0, 0, 200, 100), nullptr));
	frame->addView (new CViewContainer (CRect (0, 0, 200, 100)));
	DataPackage package;
	const DragEventData data {&package, CPoint (10, 10), CButtonState ()};
	EXPECT_EQ (frame->platformOnDragEnter (data), DragOperation::None);
	EXPECT_FALSE (frame->platformOnDrop (data));
}

} // namespace
