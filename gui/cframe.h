// The root container of an editor: zoom, mouse observers, the modal pop-up, hover tracking and
// the window it is shown in.
//
// Children use unzoomed (logical) coordinates; the frame's own size is the logical size times
// the zoom, which is also the window size in pixels.
#pragma once

#include "gui/cviewcontainer.h"
#include "gui/dragging.h"
#include "gui/platformframe.h"

#include <vector>

namespace VSTGUI {

class CFrame;

/** What a frame needs from the editor that owns it. */
class VSTGUIEditorInterface
{
public:
	virtual ~VSTGUIEditorInterface () = default;
	virtual CFrame* getFrame () const { return frame; }
	/** Begin and end of a parameter edit gesture by the control with this tag. */
	virtual void beginEdit (int32_t /*index*/) {}
	virtual void endEdit (int32_t /*index*/) {}
	virtual int32_t getKnobMode () const { return 0; }
	virtual void doIdleStuff () {}

protected:
	CFrame* frame {nullptr};
};

/** Told of mouse events before the views; answering handled to a press keeps it from them. */
class IMouseObserver
{
public:
	virtual ~IMouseObserver () = default;
	virtual void onMouseEntered (CView* view, CFrame* frame) = 0;
	virtual void onMouseExited (CView* view, CFrame* frame) = 0;
	virtual CMouseEventResult onMouseMoved (CFrame*, const CPoint&, const CButtonState&)
	{
		return kMouseEventNotHandled;
	}
	virtual CMouseEventResult onMouseDown (CFrame*, const CPoint&, const CButtonState&)
	{
		return kMouseEventNotHandled;
	}
};

class CFrame : public CViewContainer
{
public:
	CFrame (const CRect& size, VSTGUIEditorInterface* editor);
	~CFrame () override;

	/** Shows the frame as a child window of parent. Without a config the frame uses the run loop
	    of X11::RunLoop; an OffscreenFrameConfig shows it in memory instead (parent unused).
	    Answers false when the window cannot be made. */
	bool open (void* parent, PlatformType type = PlatformType::kDefaultNative, IPlatformFrameConfig* config = nullptr);
	/** Destroys the window and drops the caller's reference (the frame is gone afterwards unless
	    someone else holds one). */
	void close ();
	bool isOpen () const { return platformFrame != nullptr; }
	IPlatformFrame* getPlatformFrame () const { return platformFrame; }

	VSTGUIEditorInterface* getEditor () const { return editor; }
	CFrame* getFrame () const override { return const_cast<CFrame*> (this); }

	/** Scales the whole tree; the frame (and its window) takes the logical size times zoom. */
	bool setZoom (double zoom);
	double getZoom () const { return zoom; }
	/** The host's content scale: drawn pixels per window pixel, used to pick bitmaps. */
	void setScaleFactor (double factor);
	double getScaleFactor () const { return scaleFactor; }
	/** Changes the logical size. */
	bool setSize (CCoord width, CCoord height);

	void registerMouseObserver (IMouseObserver* observer);
	void unregisterMouseObserver (IMouseObserver* observer);
	/** Tooltips are not shown on this platform; the call is accepted for compatibility. */
	void enableTooltips (bool state, uint32_t delayTimeInMs = 1000);
	void idle ();

	/** A view shown above all others (a pop-up menu); a press outside it removes it. */
	void setModalView (CView* view);
	CView* getModalView () const { return modalView; }

	void beginEdit (int32_t index);
	void endEdit (int32_t index);

	void drawRect (CDrawContext* context, const CRect& updateRect) override;
	void invalidRect (const CRect& rect) override;
	void invalid () override;

	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseExited (CPoint& where, const CButtonState& buttons) override;

	/** Entry points of the window layer, in window pixels. */
	void platformDrawRect (CDrawContext* context, const CRect& rect);
	CMouseEventResult platformOnMouseDown (const CPoint& where, const CButtonState& buttons);
	CMouseEventResult platformOnMouseUp (const CPoint& where, const CButtonState& buttons);
	CMouseEventResult platformOnMouseMoved (const CPoint& where, const CButtonState& buttons);
	void platformOnMouseExited ();
	bool platformOnWheel (const CPoint& where, CMouseWheelAxis axis, float distance, const CButtonState& buttons);
	DragOperation platformOnDragEnter (DragEventData data);
	DragOperation platformOnDragMove (DragEventData data);
	void platformOnDragLeave (DragEventData data);
	bool platformOnDrop (DragEventData data);

	/** Called when a view leaves the tree, so the frame keeps no stale references. */
	void onViewRemoved (CView* view);

private:
	void closePlatformFrame ();
	CPoint toFrame (const CPoint& windowPoint) const;
	void checkMouseViews (const CPoint& where, const CButtonState& buttons);
	void setMouseViews (std::vector<SharedPointer<CView>> views, const CPoint& where, const CButtonState& buttons);
	IDropTarget* dropTargetAt (const CPoint& where) const;

	VSTGUIEditorInterface* editor;
	IPlatformFrame* platformFrame {nullptr};
	CRect logicalSize;
	double zoom {1.};
	double scaleFactor {1.};
	std::vector<IMouseObserver*> mouseObservers;
	std::vector<SharedPointer<CView>> mouseViews; // outermost first
	SharedPointer<CView> modalView;
	IDropTarget* activeDropTarget {nullptr};
	bool closing {false};
};

} // namespace VSTGUI
