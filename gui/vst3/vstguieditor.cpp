/*
 * Ties an editor's life in the host's window to a run loop and an idle timer. attached takes the
 * run loop first, opens the frame and then starts the timer; removed undoes these steps in
 * reverse. registeredRunLoop and runLoopInitialised record what connectRunLoop acquired, so
 * disconnectRunLoop gives back just that and can be called repeatedly.
 */
#include "gui/vst3/vstguieditor.h"

#include "gui/vst3/hostrunloop.h"
#include "gui/x11/runloop.h"
#include "sdk/runloopregistry.h"

#include <cmath>
#include <cstring>

namespace Steinberg::Vst {

VSTGUIEditor::VSTGUIEditor (void* controller, ViewRect* size)
: EditorView (static_cast<EditController*> (controller), size)
{
	timer = new VSTGUI::CVSTGUITimer (static_cast<VSTGUI::CBaseObject*> (this), 100);
}

VSTGUIEditor::~VSTGUIEditor ()
{
	if (timer)
	{
		timer->stop ();
		timer->forget ();
	}
	// Matters when the editor is destroyed while still attached; after removed, both members are
	// clear and this does nothing.
	disconnectRunLoop ();
}

void VSTGUIEditor::setIdleRate (int32 milliseconds)
{
	// The sign check comes before the cast: -1 would turn into a period of 4294967295 ms.
	if (timer && milliseconds > 0)
		timer->setFireTime (static_cast<uint32_t> (milliseconds));
}

void VSTGUIEditor::beginEdit (int32_t index)
{
	if (controller)
		controller->beginEdit (static_cast<ParamID> (index));
}

void VSTGUIEditor::endEdit (int32_t index)
{
	if (controller)
		controller->endEdit (static_cast<ParamID> (index));
}

int32_t VSTGUIEditor::getKnobMode () const
{
	return EditController::getHostKnobMode ();
}

tresult PLUGIN_API VSTGUIEditor::isPlatformTypeSupported (FIDString type)
{
	if (!type)
		return kInvalidArgument;
	return std::strcmp (type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

bool VSTGUIEditor::connectRunLoop ()
{
	// Many hosts offer the run loop only through the plug frame; else use the one the module knows.
	Linux::IRunLoop* hostRunLoop = nullptr;
	if (plugFrame)
		plugFrame->queryInterface (Linux::IRunLoop::iid, reinterpret_cast<void**> (&hostRunLoop));
	if (hostRunLoop)
	{
		RunLoopRegistry::add (hostRunLoop);
		// Only a loop this editor added is remembered; one taken from RunLoopRegistry::current is
		// not its own to remove.
		registeredRunLoop = hostRunLoop;
		hostRunLoop->release (); // the registry and the adapter hold their own references
	}
	else
	{
		hostRunLoop = RunLoopRegistry::current ();
	}
	if (!hostRunLoop)
		return false;
	VSTGUI::X11::RunLoop::init (VSTGUI::owned (new HostRunLoop (hostRunLoop)));
	runLoopInitialised = true;
	return true;
}

void VSTGUIEditor::disconnectRunLoop ()
{
	if (runLoopInitialised)
	{
		VSTGUI::X11::RunLoop::exit ();
		runLoopInitialised = false;
	}
	if (registeredRunLoop)
	{
		RunLoopRegistry::remove (std::exchange (registeredRunLoop, nullptr));
	}
}

tresult PLUGIN_API VSTGUIEditor::attached (void* parent, FIDString type)
{
	if (!parent || !type)
		return kInvalidArgument;
	if (isPlatformTypeSupported (type) != kResultTrue || isAttached ())
		return kResultFalse;
	// The loop has to be in place before open, because frames created without one of their own use
	// the one set here.
	if (!connectRunLoop ())
		return kResultFalse;
	if (!open (parent, VSTGUI::PlatformType::kX11EmbedWindowID))
	{
		disconnectRunLoop ();
		return kResultFalse;
	}
	if (frame)
		frame->setScaleFactor (contentScaleFactor);
	// The base class records the parent only now, so after a failed open isAttached still answers
	// false and the host can try again.
	CPluginView::attached (parent, type);
	if (timer)
		timer->start ();
	return kResultTrue;
}

tresult PLUGIN_API VSTGUIEditor::removed ()
{
	if (!isAttached ())
		return kResultFalse;
	// Ticks stop before close releases the frame that notify idles.
	if (timer)
		timer->stop ();
	close ();
	CPluginView::removed ();
	disconnectRunLoop ();
	return kResultTrue;
}

tresult PLUGIN_API VSTGUIEditor::onSize (ViewRect* newSize)
{
	if (!newSize)
		return kInvalidArgument;
	if (frame && newSize->getWidth () > 0 && newSize->getHeight () > 0)
	{
		// Dividing takes the zoom out of the host's size: a width of 800 at zoom 2 gives the frame
		// 400.
		const double zoom = frame->getZoom ();
		frame->setSize (newSize->getWidth () / zoom, newSize->getHeight () / zoom);
	}
	return CPluginView::onSize (newSize);
}

tresult PLUGIN_API VSTGUIEditor::setContentScaleFactor (ScaleFactor factor)
{
	// Comparisons with NaN are false, so the negated form refuses NaN as well as zero and
	// negatives; isfinite then catches infinity.
	if (!(factor > 0.f) || !std::isfinite (factor))
		return kInvalidArgument;
	// Kept even without a frame, since attached applies it after open.
	contentScaleFactor = factor;
	if (frame)
		frame->setScaleFactor (factor);
	return kResultTrue;
}

VSTGUI::CMessageResult VSTGUIEditor::notify (VSTGUI::CBaseObject* /*sender*/, VSTGUI::IdStringPtr message)
{
	if (message == VSTGUI::CVSTGUITimer::kMsgTimer)
	{
		if (frame)
			frame->idle ();
		return VSTGUI::kMessageNotified;
	}
	return VSTGUI::kMessageUnknown;
}

} // namespace Steinberg::Vst
