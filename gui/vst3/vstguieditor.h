// The plug-in view over a toolkit frame: an IPlugView (with content-scale support) for X11 hosts.
// It takes the host's plug frame and its run loop, opens and closes the derived editor, answers
// the size calls, forwards edit gestures to the controller and idles the frame every 100 ms.
//
// All calls come on the host's main thread.
#pragma once

#include "gui/cframe.h"
#include "gui/cvstguitimer.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg::Vst {

class HostRunLoop;

class VSTGUIEditor : public EditorView,
                     public VSTGUI::VSTGUIEditorInterface,
                     public VSTGUI::CBaseObject,
                     public IPlugViewContentScaleSupport
{
public:
	/** controller is an EditController (or none); size is the initial view rectangle. */
	VSTGUIEditor (void* controller, ViewRect* size = nullptr);
	~VSTGUIEditor () override;

	/** Builds the frame and opens it in parent; answers whether it did. */
	virtual bool PLUGIN_API open (void* parent,
	                              const VSTGUI::PlatformType& platformType = VSTGUI::PlatformType::kDefaultNative) = 0;
	/** Closes and releases the frame. */
	virtual void PLUGIN_API close () = 0;

	/** Period of the idle timer (100 ms unless changed). */
	void setIdleRate (int32 milliseconds);
	double getContentScaleFactor () const { return contentScaleFactor; }

	// VSTGUIEditorInterface: edit gestures of the controls go to the controller.
	void beginEdit (int32_t index) override;
	void endEdit (int32_t index) override;
	int32_t getKnobMode () const override;

	// IPlugView
	tresult PLUGIN_API isPlatformTypeSupported (FIDString type) override;
	tresult PLUGIN_API attached (void* parent, FIDString type) override;
	tresult PLUGIN_API removed () override;
	/** Sets the frame's size at its current zoom and records the rectangle; never calls the host. */
	tresult PLUGIN_API onSize (ViewRect* newSize) override;

	// IPlugViewContentScaleSupport
	tresult PLUGIN_API setContentScaleFactor (ScaleFactor factor) override;

	/** The idle timer's tick idles the frame. */
	VSTGUI::CMessageResult notify (VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;

	OBJ_METHODS (VSTGUIEditor, EditorView)
	DEFINE_INTERFACES
	DEF_INTERFACE (IPlugViewContentScaleSupport)
	END_DEFINE_INTERFACES (EditorView)
	REFCOUNT_METHODS (EditorView)

protected:
	VSTGUI::CVSTGUITimer* timer {nullptr};

private:
	bool connectRunLoop ();
	void disconnectRunLoop ();

	Linux::IRunLoop* registeredRunLoop {nullptr};
	bool runLoopInitialised {false};
	double contentScaleFactor {1.};
};

} // namespace Steinberg::Vst
