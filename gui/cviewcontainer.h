// A view that owns an ordered list of children (later children draw above earlier ones) and
// hands mouse events to the topmost visible child under the mouse, which then keeps the mouse
// until the button is released.
#pragma once

#include "gui/ccolor.h"
#include "gui/cview.h"

#include <functional>
#include <vector>

namespace VSTGUI {

class CViewContainer : public CView
{
public:
	explicit CViewContainer (const CRect& size);
	CViewContainer (const CViewContainer&) = delete;
	~CViewContainer () override;

	/** Takes over the caller's reference. */
	virtual bool addView (CView* view);
	virtual bool addView (CView* view, CView* before);
	/** Drops the container's reference when withForget is true. */
	virtual bool removeView (CView* view, bool withForget = true);
	virtual bool removeAll (bool withForget = true);
	bool isChild (CView* view) const;
	uint32_t getNbViews () const { return static_cast<uint32_t> (children.size ()); }
	CView* getView (uint32_t index) const;
	/** The topmost visible child whose mouseable area holds where, given like mouse positions in
	    the container's parent coordinates. */
	CView* getViewAt (const CPoint& where) const;
	void forEachChild (const std::function<void (CView*)>& visit) const;

	void setBackgroundColor (const CColor& color);
	const CColor& getBackgroundColor () const { return backgroundColor; }

	/** Not owned: the target must outlive its registration. */
	void setDropTarget (IDropTarget* target) { dropTarget = target; }
	IDropTarget* getDropTarget () const override { return dropTarget; }

	void drawRect (CDrawContext* context, const CRect& updateRect) override;
	/** Fills the background colour, or draws the background bitmap, over updateRect. */
	virtual void drawBackgroundRect (CDrawContext* context, const CRect& updateRect);

	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState& buttons) override;

	void invalidRect (const CRect& rect) override;
	/** Container rectangles passed here are in the container's own coordinates. */
	void invalid () override;

	/** The child that received the last press and keeps the mouse, if any. */
	CView* getMouseDownView () const { return mouseDownView; }
	void setMouseDownView (CView* view) { mouseDownView = view; }

	void removed (CView* parent) override;

private:
	/** Index of the lowest child to draw for area (parent coordinates): the topmost child that
	    covers it, else 0. */
	size_t firstVisibleLayer (const CRect& area, const CDrawContext& context) const;

	std::vector<CView*> children; // one reference each
	SharedPointer<CView> mouseDownView;
	CColor backgroundColor {0, 0, 0, 0};
	IDropTarget* dropTarget {nullptr};
};

} // namespace VSTGUI
