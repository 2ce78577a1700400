// The built bundle's editor in a host window under a real X server, worked with synthetic input:
// what a musician does reaches the processor, what the host automates reaches the window, and
// opening and closing leaves nothing behind.
#include "XTestSupport.h"

#include "host/BundleModule.h"
#include "host/ByteStream.h"
#include "host/PluginInstance.h"
#include "shell/StateFormat.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using ondrel3::guitest::XTestSession;
using namespace ondrel3::host;
using Steinberg::IPtr;

constexpr int16_t kKnobLeft = 26; // Dry/Wet; each next knob 121 pixels further right
constexpr int16_t kKnobTop = 326;
constexpr int16_t kKnobSide = 70;
constexpr int16_t kReadoutTop = 383;

class BundleEditor : public ::testing::Test
{
protected:
	void SetUp () override
	{
		if (!x.connected ())
		{
			if (std::getenv ("ONDREL3_XVFB_UNAVAILABLE"))
				GTEST_SKIP () << "Xvfb could not be started";
			FAIL () << "no X server at DISPLAY";
		}
		std::string error;
		module = BundleModule::load (ONDREL3_BUNDLE, error);
		ASSERT_TRUE (module) << error;
		HostOptions options;
		options.runLoopInContext = false; // the run loop comes with the editor's frame, as in many hosts
		plugin = PluginInstance::create (*module, error, options);
		ASSERT_TRUE (plugin) << error;
		hostWindow = x.createHostWindow (800, 600);
		ASSERT_TRUE (x.pumpUntil (plugin->runLoop (), [&] { return x.isViewable (hostWindow); }));
	}

	void TearDown () override
	{
		closeEditor ();
		plugin.reset ();
		module.reset ();
	}

	bool openEditor ()
	{
		view = Steinberg::owned (plugin->controller ()->createView ("editor"));
		if (!view)
			return false;
		view->setFrame (&plugin->plugFrame ());
		if (view->attached (reinterpret_cast<void*> (uintptr_t (hostWindow)), Steinberg::kPlatformTypeX11EmbedWindowID) !=
		    Steinberg::kResultTrue)
			return false;
		return pumpUntil ([&] {
			const auto children = x.children (hostWindow);
			return children.size () == 1 && x.isViewable (children.front ());
		});
	}

	void closeEditor ()
	{
		if (view)
			view->removed ();
		view = nullptr;
	}

	xcb_window_t editorWindow () { return x.children (hostWindow).at (0); }
	bool pumpUntil (const std::function<bool ()>& done, int timeoutMs = 3000)
	{
		return x.pumpUntil (plugin->runLoop (), done, timeoutMs);
	}
	void pump (int milliseconds) { pumpUntil ([] { return false; }, milliseconds); }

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

	XTestSession x;
	std::unique_ptr<BundleModule> module;
	std::unique_ptr<PluginInstance> plugin;
	IPtr<Steinberg::IPlugView> view;
	xcb_window_t hostWindow {0};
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
		ASSERT_TRUE (openEditor ()) << "round " << round;
		pump (20);
		closeEditor ();
		pump (2);
		ASSERT_TRUE (x.children (hostWindow).empty ()) << "round " << round;
		ASSERT_EQ (plugin->runLoop ().timerCount (), timers) << "round " << round;
		ASSERT_EQ (plugin->runLoop ().eventHandlerCount (), handlers) << "round " << round;
	}
}

} // namespace
