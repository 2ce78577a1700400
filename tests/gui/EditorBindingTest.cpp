// The editor binding without a window: platform types, interfaces, content scale, size calls and
// edit gestures reaching the host through the controller.
#include "gui/ccontrol.h"
#include "gui/vst3/vstguieditor.h"
#include "host/ComponentHandlerRecorder.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace Steinberg;

namespace {

// Creates a frame but does not open it on a platform window, so the tests can use the binding
// without an X server.
class OffscreenEditor : public Vst::VSTGUIEditor
{
public:
	using VSTGUIEditor::VSTGUIEditor;
	bool PLUGIN_API open (void*, const PlatformType&) override
	{
		frame = new CFrame (CRect (0, 0, 100, 50), this);
		return true;
	}
	void PLUGIN_API close () override
	{
		// The member is cleared before the frame closes, so a second close does nothing and code
		// reached from closing finds no frame.
		if (frame)
			std::exchange (frame, nullptr)->close ();
	}
	// Calls open directly, since attached would refuse the null parent.
	void makeFrame () { open (nullptr, PlatformType::kX11EmbedWindowID); }
};

TEST (EditorBinding, SupportsOnlyX11Embedding)
{
	IPtr<OffscreenEditor> editor = Steinberg::owned (new OffscreenEditor (nullptr));
	EXPECT_EQ (editor->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
	EXPECT_EQ (editor->isPlatformTypeSupported (kPlatformTypeHWND), kResultFalse);
	EXPECT_EQ (editor->isPlatformTypeSupported (nullptr), kInvalidArgument);
	EXPECT_EQ (editor->attached (nullptr, kPlatformTypeX11EmbedWindowID), kInvalidArgument);
	int dummy = 0;
	// The parent only has to be non-null here: the refusal is for the platform type, which gives
	// kResultFalse instead of kInvalidArgument.
	EXPECT_EQ (editor->attached (&dummy, kPlatformTypeHWND), kResultFalse);
	EXPECT_EQ (editor->removed (), kResultFalse);
}

TEST (EditorBinding, AnswersForThePlugViewAndContentScaleInterfaces)
{
	IPtr<OffscreenEditor> editor = Steinberg::owned (new OffscreenEditor (nullptr));
	void* object = nullptr;
	// A successful query adds a reference, which the release below gives back.
	ASSERT_EQ (editor->queryInterface (IPlugViewContentScaleSupport::iid, &object), kResultOk);
	auto* scale = static_cast<IPlugViewContentScaleSupport*> (object);
	// A factor is accepted before there is a frame, while zero is rejected as an argument. The
	// later call shows that the factor reaches a frame that exists.
	EXPECT_EQ (scale->setContentScaleFactor (2.f), kResultTrue);
	EXPECT_EQ (scale->setContentScaleFactor (0.f), kInvalidArgument);
	scale->release ();
	ASSERT_EQ (editor->queryInterface (IPlugView::iid, &object), kResultOk);
	static_cast<IPlugView*> (object)->release ();
	editor->makeFrame ();
	EXPECT_EQ (editor->setContentScaleFactor (1.5f), kResultTrue);
	EXPECT_DOUBLE_EQ (editor->getFrame ()->getScaleFactor (), 1.5);
	editor->close ();
}

TEST (EditorBinding, OnSizeKeepsTheZoomAndRecordsTheRectangle)
{
	IPtr<OffscreenEditor> editor = Steinberg::owned (new OffscreenEditor (nullptr));
	EXPECT_EQ (editor->onSize (nullptr), kInvalidArgument);
	// Without a frame the call still succeeds.
	ViewRect closed (0, 0, 120, 60);
	EXPECT_EQ (editor->onSize (&closed), kResultTrue);
	editor->makeFrame ();
	editor->getFrame ()->setZoom (2.);
	ViewRect size (0, 0, 300, 120);
	// The rectangle is in window pixels, so the frame becomes exactly 300 x 120. Zoom 2 neither
	// doubles that size nor is reset by it.
	EXPECT_EQ (editor->onSize (&size), kResultTrue);
	EXPECT_EQ (editor->getFrame ()->getViewSize (), CRect (0, 0, 300, 120));
	EXPECT_DOUBLE_EQ (editor->getFrame ()->getZoom (), 2.);
	ViewRect reported;
	EXPECT_EQ (editor->getSize (&reported), kResultTrue);
	EXPECT_EQ (reported.right, 300);
	editor->close ();
}

TEST (EditorBinding, EditGesturesOfControlsReachTheHost)
{
	IPtr<Vst::EditController> controller = Steinberg::owned (new Vst::EditController);
	IPtr<ondrel3::host::ComponentHandlerRecorder> handler =
	    Steinberg::owned (new ondrel3::host::ComponentHandlerRecorder);
	controller->setComponentHandler (handler);
	IPtr<OffscreenEditor> editor = Steinberg::owned (new OffscreenEditor (controller.get ()));
	editor->makeFrame ();
	// The control has no listener of its own, so its gestures can reach the controller only
	// through the frame and its editor. It must therefore be in the frame before beginEdit. Its
	// tag, 12, arrives at the host as the parameter id.
	auto* control = new CControl (CRect (0, 0, 10, 10), nullptr, 12);
	editor->getFrame ()->addView (control);
	control->beginEdit ();
	// Beginning and ending a gesture carry no value, so the test reports one itself between them.
	controller->performEdit (12, 0.25);
	control->endEdit ();
	const auto& edits = handler->edits ();
	// Stops the test here if the count is wrong, as the checks below index the list.
	ASSERT_EQ (edits.size (), 3u);
	EXPECT_EQ (edits[0].kind, ondrel3::host::EditCall::Kind::Begin);
	EXPECT_EQ (edits[1].kind, ondrel3::host::EditCall::Kind::Perform);
	EXPECT_EQ (edits[2].kind, ondrel3::host::EditCall::Kind::End);
	EXPECT_EQ (edits[2].id, 12u);
	editor->close ();
	controller->terminate (); // releases the component handler
}

} // namespace
