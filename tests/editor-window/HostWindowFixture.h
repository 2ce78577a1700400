// The built bundle hosted as a DAW hosts it, with a host window under a real X server (Xvfb, started
// by run-with-xvfb.sh) for its editor: open and close the editor, pump the host's run loop, click.
#pragma once

#include "XTestSupport.h"

#include "host/BundleModule.h"
#include "host/PluginInstance.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ondrel3::editorwindow {

class HostWindowFixture : public ::testing::Test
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
		module = host::BundleModule::load (ONDREL3_BUNDLE, error);
		ASSERT_TRUE (module) << error;
		host::HostOptions options;
		options.runLoopInContext = false; // the run loop comes with the editor's frame, as in many hosts
		plugin = host::PluginInstance::create (*module, error, options);
		ASSERT_TRUE (plugin) << error;
		hostWindow = x.createHostWindow (1300, 900);
		ASSERT_TRUE (pumpUntil ([&] { return x.isViewable (hostWindow); }));
	}

	void TearDown () override
	{
		closeEditor ();
		plugin.reset ();
		module.reset ();
	}

	bool pumpUntil (const std::function<bool ()>& done, int timeoutMs = 3000)
	{
		return x.pumpUntil (plugin->runLoop (), done, timeoutMs);
	}
	void pump (int milliseconds)
	{
		pumpUntil ([] { return false; }, milliseconds);
	}

	/** Creates the editor view, attaches it to the host window, waits until it shows and lets it
	    draw for settleMs. */
	bool openEditor (int settleMs = 100)
	{
		view = Steinberg::owned (plugin->controller ()->createView ("editor"));
		if (!view)
			return false;
		view->setFrame (&plugin->plugFrame ());
		if (view->attached (reinterpret_cast<void*> (uintptr_t (hostWindow)),
		                    Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultTrue)
			return false;
		const bool shown = pumpUntil ([&] {
			const auto children = x.children (hostWindow);
			return children.size () == 1 && x.isViewable (children.front ());
		});
		pump (settleMs);
		return shown;
	}

	void closeEditor ()
	{
		if (view)
			view->removed ();
		view = nullptr;
	}

	xcb_window_t editorWindow () { return x.children (hostWindow).at (0); }

	void click (int16_t px, int16_t py, uint8_t button = 1)
	{
		x.movePointer (px, py);
		pump (20);
		x.pressButton (button);
		pump (10);
		x.releaseButton (button);
		pump (30);
	}

	guitest::XTestSession x;
	std::unique_ptr<host::BundleModule> module;
	std::unique_ptr<host::PluginInstance> plugin;
	Steinberg::IPtr<Steinberg::IPlugView> view;
	xcb_window_t hostWindow {0};
};

} // namespace ondrel3::editorwindow
