// The base of everything drawn in an editor: a rectangle in its parent's coordinates, drawing,
// mouse handlers and invalidation.
//
// Mouse positions handed to a view are in its parent's coordinates, like its view size.
#pragma once

#include "gui/cbaseobject.h"
#include "gui/cbitmap.h"
#include "gui/cbuttonstate.h"
#include "gui/crect.h"

namespace VSTGUI {

class CDrawContext;
class CFrame;
class CViewContainer;
class IDropTarget;

class CView : public CBaseObject
{
public:
	explicit CView (const CRect& size);
	/** A copy that belongs to no container yet (for newCopy). */
	CView (const CView& other);
	CView& operator= (const CView&) = delete;
	~CView () override;

	/** Views alive now, in any tree or none: a leak check for editors that come and go. */
	static int32_t liveCount ();

	/** Draws the view; the default draws the background bitmap over the view size. */
	virtual void draw (CDrawContext* context);
	/** Called by the parent with the part that needs drawing; the default calls draw. */
	virtual void drawRect (CDrawContext* context, const CRect& updateRect);
	/** A copy for views that support copying; others answer null. */
	virtual CView* newCopy () const { return nullptr; }

	virtual CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseEntered (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseExited (CPoint& where, const CButtonState& buttons);
	virtual bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	                      const CButtonState& buttons);
	/** Whether a mouse event at where (parent coordinates) belongs to this view. */
	virtual bool hitTest (const CPoint& where, const CButtonState& buttons = CButtonState ());

	const CRect& getViewSize () const { return viewSize; }
	virtual void setViewSize (const CRect& rect, bool invalid = true);
	CCoord getWidth () const { return viewSize.getWidth (); }
	CCoord getHeight () const { return viewSize.getHeight (); }
	const CRect& getMouseableArea () const { return mouseableArea; }
	void setMouseableArea (const CRect& rect) { mouseableArea = rect; }
	void setMouseEnabled (bool enabled) { mouseEnabled = enabled; }
	bool getMouseEnabled () const { return mouseEnabled; }

	virtual void setVisible (bool state);
	bool isVisible () const { return visible; }
	void setTransparency (bool state);
	bool getTransparency () const { return transparent; }
	void setAlphaValue (float alpha);
	float getAlphaValue () const { return alphaValue; }
	void setBackground (CBitmap* bitmap);
	CBitmap* getBackground () const { return background; }

	/** Marking a view dirty invalidates it at once; clearing the flag only clears it. */
	virtual void setDirty (bool state = true);
	bool isDirty () const { return dirty; }
	/** Whether the view, drawn now, paints every pixel of rect (parent coordinates) opaquely, so
	    its container need not draw what lies beneath. */
	virtual bool coversRect (const CRect& /*rect*/, const CDrawContext& /*context*/) const { return false; }
	/** Told by the container when an area of it (parent coordinates) is to be redrawn, by this
	    view or any other; a view that keeps pixels of what lies beneath it drops them here. */
	virtual void parentAreaInvalidated (const CRect& /*rect*/) {}

	/** Asks for the whole view to be redrawn. */
	virtual void invalid () { invalidRect (viewSize); }
	/** Asks for rect (parent coordinates) to be redrawn. */
	virtual void invalidRect (const CRect& rect);

	CView* getParentView () const { return parentView; }
	/** The frame at the root of this view's tree, or null while it is in none. */
	virtual CFrame* getFrame () const;
	bool isAttached () const { return getFrame () != nullptr; }
	/** The drop target of this view; containers can have one set. */
	virtual IDropTarget* getDropTarget () const { return nullptr; }

	/** Converts between this view's parent coordinates and frame coordinates. */
	CPoint& localToFrame (CPoint& point) const;
	CPoint& frameToLocal (CPoint& point) const;

	/** Called by a container when the view is added to it and when it is taken out. */
	virtual void attached (CView* parent);
	virtual void removed (CView* parent);

protected:
	CRect viewSize;
	CRect mouseableArea;

private:
	CView* parentView {nullptr};
	SharedPointer<CBitmap> background;
	float alphaValue {1.f};
	bool visible {true};
	bool transparent {false};
	bool mouseEnabled {true};
	bool dirty {false};
};

} // namespace VSTGUI
