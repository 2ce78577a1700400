/*
 * Gives views their default behaviour: drawing a background, declining mouse events and passing
 * redraw requests up the tree. Changes of look end in invalidRect, which hands the area to the
 * parent until the root is reached. The parent pointer, set by attached and cleared by removed,
 * links all of this, so a view outside a tree asks for nothing.
 */
#include "gui/cview.h"

#include "gui/cdrawcontext.h"
#include "gui/cframe.h"

namespace VSTGUI {

namespace {
int32_t liveViews = 0; // views are made and destroyed on the UI thread only
}

CView::CView (const CRect& size) : viewSize (size), mouseableArea (size)
{
	++liveViews;
}

int32_t CView::liveCount ()
{
	return liveViews;
}

// The parent pointer and dirty flag keep their defaults instead of being copied; the background
// bitmap is shared with the original.
CView::CView (const CView& other)
: CBaseObject (other),
  viewSize (other.viewSize),
  mouseableArea (other.mouseableArea),
  background (other.background),
  alphaValue (other.alphaValue),
  visible (other.visible),
  transparent (other.transparent),
  mouseEnabled (other.mouseEnabled)
{
	++liveViews;
}

CView::~CView ()
{
	--liveViews;
}

void CView::draw (CDrawContext* context)
{
	if (background)
		background->draw (context, viewSize);
	setDirty (false);
}

void CView::drawRect (CDrawContext* context, const CRect& /*updateRect*/)
{
	draw (context);
}

CMouseEventResult CView::onMouseDown (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseEntered (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

bool CView::onWheel (const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&)
{
	return false;
}

// Tests the mouseable area, which can differ from the drawn one.
bool CView::hitTest (const CPoint& where, const CButtonState&)
{
	return mouseableArea.pointInside (where);
}

void CView::setViewSize (const CRect& rect, bool invalidate)
{
	if (rect == viewSize)
		return;
	// Asked once with the old rectangle and again with the new one, so that both the place left
	// and the place taken are redrawn.
	if (invalidate)
		invalid ();
	// A mouseable area that was the whole view stays the whole view.
	if (mouseableArea == viewSize)
		mouseableArea = rect;
	viewSize = rect;
	if (invalidate)
		invalid ();
}

void CView::setVisible (bool state)
{
	if (visible == state)
		return;
	// invalidRect ignores a hidden view, so the request must come before hiding but after showing.
	if (visible)
		invalid ();
	visible = state;
	if (visible)
		invalid ();
}

void CView::setTransparency (bool state)
{
	if (transparent != state)
	{
		transparent = state;
		invalid ();
	}
}

void CView::setAlphaValue (float alpha)
{
	// Clamped before the comparison, so setting 1.5 on an opaque view changes nothing.
	alpha = alpha < 0.f ? 0.f : (alpha > 1.f ? 1.f : alpha);
	if (alphaValue != alpha)
	{
		alphaValue = alpha;
		invalid ();
	}
}

void CView::setBackground (CBitmap* bitmap)
{
	background = bitmap;
	invalid ();
}

void CView::setDirty (bool state)
{
	dirty = state;
	if (state)
		invalid ();
}

void CView::invalidRect (const CRect& rect)
{
	if (visible && parentView)
		parentView->invalidRect (rect);
}

CFrame* CView::getFrame () const
{
	return parentView ? parentView->getFrame () : nullptr;
}

// Adds the origin of each container between this view and the root, but not the root's own: in a
// container at (10, 20) directly in the frame, (5, 5) becomes (15, 25).
CPoint& CView::localToFrame (CPoint& point) const
{
	for (const CView* parent = parentView; parent && parent->parentView; parent = parent->parentView)
		point.offset (parent->viewSize.getTopLeft ());
	return point;
}

CPoint& CView::frameToLocal (CPoint& point) const
{
	for (const CView* parent = parentView; parent && parent->parentView; parent = parent->parentView)
		point.offsetInverse (parent->viewSize.getTopLeft ());
	return point;
}

void CView::attached (CView* parent)
{
	parentView = parent;
}

void CView::removed (CView* /*parent*/)
{
	// The frame is found through the parent, so it has to be told before the pointer is cleared.
	if (auto* frame = getFrame ())
		frame->onViewRemoved (this);
	parentView = nullptr;
}

} // namespace VSTGUI
