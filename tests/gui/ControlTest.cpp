// Controls report values to their listener and bracket edits so that the editor (and through it
// the host) sees begin, perform and end of a gesture exactly once each.
#include "gui/ccheckbox.h"
#include "gui/ccontrol.h"
#include "gui/cframe.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

using Calls = std::vector<std::string>;

// Acts both as the frame's editor and as the controls' listener, so edit brackets and values land
// in one list and their relative order can be compared.
struct RecordingEditor : public VSTGUIEditorInterface, public IControlListener
{
	void beginEdit (int32_t index) override { calls.push_back ("begin " + std::to_string (index)); }
	void endEdit (int32_t index) override { calls.push_back ("end " + std::to_string (index)); }
	void valueChanged (CControl* control) override
	{
		// std::to_string writes a float with six decimals; the first four characters turn
		// "0.500000" into "0.50".
		calls.push_back ("value " + std::to_string (control->getTag ()) + " " +
		                 std::to_string (control->getValue ()).substr (0, 4));
	}
	Calls calls;
};

/** A control with a press-drag-release gesture, as a knob has. */
class DragControl : public CControl
{
public:
	using CControl::CControl;
	CMouseEventResult onMouseDown (CPoint&, const CButtonState&) override
	{
		beginEdit ();
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState&) override
	{
		// The pointer's position as a fraction of the width, left unclamped: x = 250 on a control
		// 100 wide gives 2.5, and setValue brings it down to 1.
		setValue (static_cast<float> ((where.x - viewSize.left) / viewSize.getWidth ()));
		valueChanged ();
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseUp (CPoint&, const CButtonState&) override
	{
		endEdit ();
		return kMouseEventHandled;
	}
};

struct ControlFixture : public ::testing::Test
{
	ControlFixture () : frame (owned (new CFrame (CRect (0, 0, 200, 100), &editor))) {}
	// Declared before the frame so that it is destroyed after it: the frame and its controls hold
	// pointers to the editor for as long as they live.
	RecordingEditor editor;
	SharedPointer<CFrame> frame;
};

TEST_F (ControlFixture, AGestureReachesTheEditorAsBeginValuesEnd)
{
	frame->addView (new DragControl (CRect (0, 0, 100, 20), &editor, 7));
	frame->platformOnMouseDown (CPoint (10, 5), kLButton);
	frame->platformOnMouseMoved (CPoint (50, 5), kLButton);
	// This point lies outside both the control and the 200 wide frame, yet the control that took
	// the press must keep receiving the drag and the release.
	frame->platformOnMouseMoved (CPoint (250, 5), kLButton);
	frame->platformOnMouseUp (CPoint (250, 5), kLButton);
	EXPECT_EQ (editor.calls, (Calls {"begin 7", "value 7 0.50", "value 7 1.00", "end 7"}));
}

TEST_F (ControlFixture, EditBracketsDoNotNestAndAnEndNeedsABegin)
{
	auto* control = new CControl (CRect (0, 0, 10, 10), &editor, 3);
	frame->addView (control);
	// No edit is open yet, so this must report nothing. Below, the second begin is swallowed and
	// the first end closes the edit, leaving the last end without effect.
	control->endEdit ();
	control->beginEdit ();
	control->beginEdit ();
	EXPECT_TRUE (control->isEditing ());
	control->endEdit ();
	control->endEdit ();
	EXPECT_EQ (editor.calls, (Calls {"begin 3", "end 3"}));
}

TEST_F (ControlFixture, RemovingAControlInsideAGestureEndsTheGesture)
{
	auto* control = new CControl (CRect (0, 0, 10, 10), &editor, 4);
	frame->addView (control);
	control->beginEdit ();
	// The frame owned the control, so the raw pointer is not used after this; only the recorded
	// calls are checked.
	frame->removeView (control);
	EXPECT_EQ (editor.calls, (Calls {"begin 4", "end 4"}));
}

TEST_F (ControlFixture, ValuesAreClampedToTheRange)
{
	// Made without a listener or a tag, which also shows that setValue works with nobody to report
	// to.
	auto control = owned (new CControl (CRect (0, 0, 10, 10)));
	control->setValue (1.5f);
	EXPECT_EQ (control->getValue (), 1.f);
	control->setValue (-0.5f);
	EXPECT_EQ (control->getValue (), 0.f);
	EXPECT_EQ (control->getDefaultValue (), 0.5f);
}

TEST_F (ControlFixture, ACheckBoxTogglesOnReleaseInsideAndCancelsOnReleaseOutside)
{
	auto* box = new CCheckBox (CRect (0, 0, 100, 20), &editor, 51, "AUTOFOLLOW SEQ PARAM");
	frame->addView (box);
	frame->platformOnMouseDown (CPoint (5, 5), kLButton);
	frame->platformOnMouseUp (CPoint (5, 5), kLButton);
	EXPECT_EQ (box->getValue (), 1.f);
	frame->platformOnMouseDown (CPoint (5, 5), kLButton);
	// x = 150 is past the box's right edge at 100, so the value stays at 1. The next release, at
	// (6, 6), has moved but is still inside and does toggle.
	frame->platformOnMouseUp (CPoint (150, 5), kLButton);
	EXPECT_EQ (box->getValue (), 1.f);
	frame->platformOnMouseDown (CPoint (5, 5), kLButton);
	frame->platformOnMouseUp (CPoint (6, 6), kLButton);
	EXPECT_EQ (box->getValue (), 0.f);
	// The cancelled click in the middle still gives a begin and an end, with no value between
	// them, so no edit is left open.
	const Calls expected {"begin 51", "value 51 1.00", "end 51",        "begin 51",
	                      "end 51",   "begin 51",      "value 51 0.00", "end 51"};
	EXPECT_EQ (editor.calls, expected);
}

TEST_F (ControlFixture, ARightClickDoesNotToggleACheckBox)
{
	auto* box = new CCheckBox (CRect (0, 0, 100, 20), &editor, 47);
	frame->addView (box);
	frame->platformOnMouseDown (CPoint (5, 5), kRButton);
	frame->platformOnMouseUp (CPoint (5, 5), kRButton);
	EXPECT_EQ (box->getValue (), 0.f);
	// Not even an empty begin and end pair may be reported, unlike for a cancelled left click.
	EXPECT_TRUE (editor.calls.empty ());
}

} // namespace
