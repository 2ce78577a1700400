// An editor opened offscreen on a controller that a stand-in host initialised: the controller's
// parameter objects notify it, its edits reach a recording component handler, its timers run on
// a stepped run loop, and mouse events enter through the frame as the window would send them.
#pragma once

#include "editor/Ondrel3Editor.h"
#include "gui/cframe.h"
#include "gui/cresourcedescription.h"
#include "gui/vst3/hostrunloop.h"
#include "host/ComponentHandlerRecorder.h"
#include "host/ConnectionProxy.h"
#include "host/HostContext.h"
#include "host/RunLoop.h"
#include "shell/Ondrel3Controller.h"

#include "base/source/updatehandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ondrel3::editortest {

using Steinberg::IPtr;
using Steinberg::Vst::Ondrel3Controller;
using Steinberg::Vst::Ondrel3Editor;
using VSTGUI::CButtonState;
using VSTGUI::CPoint;

/** Stands in for the processor: takes every message the controller sends. */
class MessageSink : public Steinberg::Vst::IConnectionPoint
{
public:
	Steinberg::tresult PLUGIN_API connect (IConnectionPoint*) override { return Steinberg::kResultOk; }
	Steinberg::tresult PLUGIN_API disconnect (IConnectionPoint*) override { return Steinberg::kResultOk; }
	Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage*) override { return Steinberg::kResultOk; }
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
	{
		*obj = nullptr;
		return Steinberg::kNoInterface;
	}
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }
};

/** The module's update handler, as the bundle's entry point makes it. */
class UpdateHandlerEnvironment : public ::testing::Environment
{
public:
	void SetUp () override { handler = new Steinberg::UpdateHandler (); }
	void TearDown () override { handler->release (); }

private:
	Steinberg::UpdateHandler* handler {nullptr};
};

class EditorFixture : public ::testing::Test
{
protected:
	void SetUp () override
	{
		VSTGUI::CResourceDescription::setResourceDirectory (ONDREL3_RESOURCES_DIR);
		loop = Steinberg::owned (new host::RunLoop ());
		VSTGUI::X11::RunLoop::init (VSTGUI::owned (new Steinberg::Vst::HostRunLoop (loop)));
		context = Steinberg::owned (new host::HostContext (u"Editor Test Host", loop));
		controller = Steinberg::owned (new Ondrel3Controller ());
		ASSERT_EQ (controller->initialize (context), Steinberg::kResultOk);
		handler = Steinberg::owned (new host::ComponentHandlerRecorder ());
		controller->setComponentHandler (handler);
		toProcessor = Steinberg::owned (new host::ConnectionProxy (&processor, &sent));
		controller->connect (toProcessor);
		editor = openEditor ();
		ASSERT_NE (editor, nullptr);
		handler->clear (); // opening re-sends the lane selection (the engine then sends a full update)
	}

	void TearDown () override
	{
		views.clear ();
		editor = nullptr;
		controller->disconnect (toProcessor);
		controller->terminate ();
		controller = nullptr;
		VSTGUI::X11::RunLoop::exit ();
		VSTGUI::CResourceDescription::setResourceDirectory ("");
	}

	/** A new view of the controller, opened offscreen; it lives until the fixture ends. */
	Ondrel3Editor* openEditor ()
	{
		IPtr<Steinberg::IPlugView> view = Steinberg::owned (controller->createView ("editor"));
		auto* opened = dynamic_cast<Ondrel3Editor*> (view.get ());
		if (!opened || !opened->openOffscreen ())
			return nullptr;
		views.push_back (view);
		return opened;
	}

	VSTGUI::CFrame* frame () const { return editor->getFrame (); }

	// Mouse events at logical pixels of the 100 % panel, entering where the window feeds them (in
	// window pixels, at the frame's zoom).
	CPoint window (CPoint where) const
	{
		return CPoint (where.x * frame ()->getZoom (), where.y * frame ()->getZoom ());
	}
	void press (CPoint where, int32_t buttons = VSTGUI::kLButton)
	{
		frame ()->platformOnMouseDown (window (where), CButtonState (buttons));
	}
	void moveTo (CPoint where, int32_t buttons = VSTGUI::kLButton)
	{
		frame ()->platformOnMouseMoved (window (where), CButtonState (buttons));
	}
	void release (CPoint where, int32_t buttons = VSTGUI::kLButton)
	{
		frame ()->platformOnMouseUp (window (where), CButtonState (buttons));
	}
	void wheel (CPoint where, float distance)
	{
		frame ()->platformOnWheel (window (where), VSTGUI::kMouseWheelAxisY, distance, CButtonState ());
	}
	/** Presses at from, moves to `to` in one-pixel steps, releases there. */
	void drag (CPoint from, CPoint to, int32_t buttons = VSTGUI::kLButton)
	{
		press (from, buttons);
		const int steps = int (std::max (std::abs (to.x - from.x), std::abs (to.y - from.y)));
		for (int i = 1; i <= steps; ++i)
			moveTo (CPoint (from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps), buttons);
		release (to, buttons);
	}

	/** What the host heard, as one line per call: "begin 0", "perform 0 0.5", "end 0". */
	std::vector<std::string> edits () const
	{
		std::vector<std::string> lines;
		for (const auto& call : handler->edits ())
		{
			const std::string id = std::to_string (call.id);
			switch (call.kind)
			{
				case host::EditCall::Kind::Begin: lines.push_back ("begin " + id); break;
				case host::EditCall::Kind::End: lines.push_back ("end " + id); break;
				case host::EditCall::Kind::Perform: {
					char value[32];
					std::snprintf (value, sizeof (value), "%g", call.value);
					lines.push_back ("perform " + id + " " + value);
					break;
				}
			}
		}
		return lines;
	}

	/** Every begin is closed by an end of the same id, and no gesture is left open. */
	static bool balanced (const std::vector<host::EditCall>& calls)
	{
		std::map<Steinberg::Vst::ParamID, int> open;
		for (const auto& call : calls)
		{
			if (call.kind == host::EditCall::Kind::Begin)
				++open[call.id];
			else if (call.kind == host::EditCall::Kind::End && --open[call.id] < 0)
				return false;
		}
		for (const auto& [id, count] : open)
			if (count != 0)
				return false;
		return true;
	}

	/** Sets a value the way host automation does: on the controller's parameter. */
	void automate (Steinberg::Vst::ParamID id, double value) { controller->setParamNormalized (id, value); }

	IPtr<host::RunLoop> loop;
	IPtr<host::HostContext> context;
	IPtr<Ondrel3Controller> controller;
	IPtr<host::ComponentHandlerRecorder> handler;
	MessageSink processor;
	host::MessageLog sent; // what the controller sent the processor
	IPtr<host::ConnectionProxy> toProcessor;
	std::vector<IPtr<Steinberg::IPlugView>> views;
	Ondrel3Editor* editor {nullptr};
};

} // namespace ondrel3::editortest
