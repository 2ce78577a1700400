// The knob's own arithmetic: frames, host updates, guards against values that would divide by
// zero or land outside the strip. (Gestures through a real frame are in the editor tests.)
#include "widgets/Knob.h"

#include "StripBitmap.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace {

struct Recorder : public IControlListener
{
	void valueChanged (CControl* control) override { values.push_back (control->getValue ()); }
	std::vector<float> values;
};

TEST (Knob, ShowsFrameForPositionFromBottomToTop)
{
	auto strip = makeStrip (64, 64, 65);
	Knob knob (CRect (0, 0, 64, 64), nullptr, 0, strip);
	EXPECT_EQ (knob.getLastFrame (), 64);
	EXPECT_EQ (knob.getFrameSize (), 64);
	const std::pair<float, int32_t> cases[] = {{0.5f, 32}, {1.f, 64}, {0.f, 0}, {0.0199f, 0}, {0.02f, 1}};
	for (auto [value, frame] : cases)
	{
		knob.setValue (value);
		EXPECT_EQ (knob.getCurrentFrame (), frame) << value;
	}
}

TEST (Knob, IgnoresValuesOutsideTheRangeAndUnusableSettings)
{
	Knob knob (CRect (0, 0, 64, 64), nullptr, 0, makeStrip (64, 64, 10));
	knob.setValue (0.4f);
	for (float bad : {-0.1f, 1.5f, std::numeric_limits<float>::quiet_NaN ()})
		knob.setValue (bad);
	EXPECT_FLOAT_EQ (knob.getValue (), 0.4f);
	knob.setAccelerator (0);
	knob.setAccelerator (-5);
	EXPECT_DOUBLE_EQ (knob.getAccelerator (), 100. / 128.);
	knob.setRange (0);
	knob.setValue (1.f);
	EXPECT_EQ (knob.getCurrentFrame (), 9);
	knob.setDefaultValue (7.f);
	EXPECT_EQ (knob.getDefaultValue (), 0.5f);
	// A strip no taller than wide keeps a single frame.
	Knob flat (CRect (0, 0, 64, 64), nullptr, 0, makeStrip (64, 32, 1));
	flat.setValue (1.f);
	EXPECT_EQ (flat.getCurrentFrame (), 0);
}

TEST (Knob, AHostUpdateIsNeverReportedButMakesTheNextDragReport)
{
	Recorder listener;
	Knob knob (CRect (0, 0, 64, 64), &listener, 0, makeStrip (64, 64, 101));
	knob.setValue (0.3f);
	EXPECT_TRUE (listener.values.empty ());
	// A press and a move that lands on the same value still tells the listener.
	CPoint where (32, 32);
	knob.onMouseDown (where, CButtonState (kLButton));
	knob.onMouseMoved (where, CButtonState (kLButton));
	knob.onMouseUp (where, CButtonState (kLButton));
	EXPECT_EQ (listener.values, (std::vector<float> {0.3f}));
}

} // namespace
