// The built bundle's editor in a host window under a real X server, worked with synthetic input:
// what a musician does reaches the processor, what the host automates reaches the window, and
// opening and closing leaves nothing behind.
#include "HostWindowFixture.h"

#include "host/ByteStream.h"
#include "shell/StateFormat.h"

namespace {

using namespace ondrel3::host;
using ondrel3::editorwindow::HostWindowFixture;

constexpr int16_t kKnobLeft = 26; // Dry/Wet; each next knob 121 pixels further right
constexpr int16_t kKnobTop = 326;
constexpr int16_t kKnobSide = 70;
constexpr int16_t kReadoutTop = 383;

class BundleEditor : public HostWindowFixture
{
protected:
	/** A fingerprint of the pixels of one knob above its read-out, to tell whether it was redrawn differently. */
	uint64_t knobPixels (int knob)
	{
		uint64_t hash = 1469598103934665603ull;
		const int16_t left = int16_t (kKnobLeft + knob * (kKnobSide + 51));
		for (int16_t y = kKnobTop; y < kReadoutTop; y += 3)
			for (int16_t px = left; px < left + kKnobSide; px += 3)
				hash = (hash ^ x.pixel (editorWindow (), px, y)) * 1099511628211ull;
		return hash;
	}

	/** Waits until the knob is drawn and stays as it is over a few idle ticks. */
	bool settled (int knob)
	{
		uint64_t last = 0;
		int same = 0;
		return pumpUntil ([&] {
			const uint64_t now = knobPixels (knob);
			same = now == last ? same + 1 : 0;
			last = now;
			return same >= 10;
		});
	}

	/** The value of a parameter in the processor's saved state. */
	double processorValue (Steinberg::Vst::ParamID wanted)
	{
		const auto state = plugin->componentState ();
		double found = -1.;
		if (!state)
			return found;
		ByteStream stream (*state);
		Ondrel3State::readParameterSlots (&stream, [&] (Steinberg::Vst::ParamID id, double value) {
			if (id == wanted)
				found = value;
		});
		return found;
	}
};

TEST_F (BundleEditor, DraggingTheDryWetKnobReachesTheProcessor)
{
	ASSERT_EQ (plugin->start (44100, 256), Steinberg::kResultOk);
	ASSERT_TRUE (openEditor ());
	pump (100);
	plugin->componentHandler ().clear ();
	const int16_t centreX = kKnobLeft + kKnobSide / 2;
	const int16_t centreY = kKnobTop + kKnobSide / 2;
	x.movePointer (centreX, centreY);
	pump (30);
	x.pressButton (1);
	for (int16_t dy = 4; dy <= 64; dy += 4)
	{
		x.movePointer (centreX, int16_t (centreY - dy));
		pump (10);
	}
	x.releaseButton (1);
	const auto& edits = plugin->componentHandler ().edits ();
	ASSERT_TRUE (pumpUntil ([&] { return !edits.empty () && edits.back ().kind == EditCall::Kind::End; }));

	// 64 pixels up from the middle at the default knob speed (128 pixels a sweep): the top.
	EXPECT_EQ (edits.front ().kind, EditCall::Kind::Begin);
	double last = -1.;
	for (const auto& edit : edits)
	{
		EXPECT_EQ (edit.id, 0u);
		if (edit.kind == EditCall::Kind::Perform)
		{
			plugin->inputChanges ().add (edit.id, edit.value);
			last = edit.value;
		}
	}
	EXPECT_NEAR (last, 1., 1e-6);
	std::vector<float> left (256, 0.f), right (256, 0.f);
	float* channels[2] = {left.data (), right.data ()};
	ASSERT_EQ (plugin->process (channels, channels, 256), Steinberg::kResultOk);
	EXPECT_NEAR (processorValue (0), 1., 1e-6);
	EXPECT_NEAR (plugin->controller ()->getParamNormalized (0), 1., 1e-6);
}

TEST_F (BundleEditor, HostAutomationRedrawsTheKnobInTheWindow)
{
	// The controller's parameters reach the editor only through the module's update handler.
	ASSERT_TRUE (openEditor ());
	ASSERT_TRUE (settled (3));
	plugin->componentHandler ().clear (); // what opening sent
	// Feedback: nothing but the knob itself is drawn there from the parameter.
	const uint64_t before = knobPixels (3);
	plugin->controller ()->setParamNormalized (3, 1.);
	EXPECT_TRUE (pumpUntil ([&] { return knobPixels (3) != before; }));
	EXPECT_TRUE (plugin->componentHandler ().edits ().empty ()); // nothing echoed back to the host
}

TEST_F (BundleEditor, AHundredOpensAndClosesLeaveNoWindowsTimersOrHandlers)
{
	ASSERT_TRUE (openEditor ());
	closeEditor ();
	const size_t timers = plugin->runLoop ().timerCount ();
	const size_t handlers = plugin->runLoop ().eventHandlerCount ();
	for (int round = 0; round < 100; ++round)
	{
		ASSERT_TRUE (openEditor (0)) << "round " << round;
		pump (20);
		closeEditor ();
		pump (2);
		ASSERT_TRUE (x.children (hostWindow).empty ()) << "round " << round;
		ASSERT_EQ (plugin->runLoop ().timerCount (), timers) << "round " << round;
		ASSERT_EQ (plugin->runLoop ().eventHandlerCount (), handlers) << "round " << round;
	}
}

} // namespace
