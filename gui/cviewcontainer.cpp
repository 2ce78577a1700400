/*
 * Holds child views in drawing order, the last one topmost, and shifts positions and areas between
 * its parent's coordinates and its own. Drawing runs from the bottom up, while presses and wheel
 * events are offered from the top down. A child that handles a press is remembered in
 * mouseDownView and receives the moves and the release that follow, wherever the pointer is.
 * Redraw requests from children travel the other way, cut to the container and passed on to its
 * parent.
 */
#include "gui/cviewcontainer.h"

#include "gui/cdrawcontext.h"

#include <algorithm>

namespace VSTGUI {

namespace {

// A copy, topmost child first, so that a handler may add or remove children while the event is offered.
std::vector<SharedPointer<CView>> topmostFirst (const std::vector<CView*>& children)
{
	return std::vector<SharedPointer<CView>> (children.rbegin (), children.rend ());
}

// Asked as each child is reached: an earlier child's handler may have hidden or disabled it.
bool takesPointerAt (CView& child, const CPoint& local, const CButtonState& buttons)
{
	return child.isVisible () && child.getMouseEnabled () && child.hitTest (local, buttons);
}

} // namespace

CViewContainer::CViewContainer (const CRect& size) : CView (size) {}

CViewContainer::~CViewContainer ()
{
	// Releases the references the container holds to its children.
	removeAll (true);
}

bool CViewContainer::addView (CView* view)
{
	return addView (view, nullptr);
}

bool CViewContainer::addView (CView* view, CView* before)
{
	// A view has one parent at a time, so it must be taken out of its old container first.
	if (!view || view == this || isChild (view) || view->getParentView ())
		return false;
	// Null is never a child, so a null or unknown before finds the end and the view is added on
	// top.
	auto position = std::find (children.begin (), children.end (), before);
	children.insert (position, view);
	view->attached (this);
	view->invalid ();
	return true;
}

bool CViewContainer::removeView (CView* view, bool withForget)
{
	auto it = std::find (children.begin (), children.end (), view);
	if (it == children.end ())
		return false;
	// Asked while the view still has its parent, since the request travels through it.
	view->invalid ();
	children.erase (it);
	if (mouseDownView == view)
		mouseDownView = nullptr;
	// Comes before forget, which may destroy the view.
	view->removed (this);
	if (withForget)
		view->forget ();
	return true;
}

bool CViewContainer::removeAll (bool withForget)
{
	mouseDownView = nullptr;
	// Looks at the list afresh each time, so it copes with children taken out while another is
	// being removed.
	while (!children.empty ())
		removeView (children.back (), withForget);
	return true;
}

bool CViewContainer::isChild (CView* view) const
{
	return std::find (children.begin (), children.end (), view) != children.end ();
}

CView* CViewContainer::getView (uint32_t index) const
{
	return index < children.size () ? children[index] : nullptr;
}

// Looks at direct children only, topmost first, and does not ask whether the mouse is enabled for
// them.
CView* CViewContainer::getViewAt (const CPoint& where) const
{
	CPoint local (where);
	local.offsetInverse (viewSize.getTopLeft ());
	for (auto it = children.rbegin (); it != children.rend (); ++it)
		if ((*it)->isVisible () && (*it)->getMouseableArea ().pointInside (local))
			return *it;
	return nullptr;
}

void CViewContainer::forEachChild (const std::function<void (CView*)>& visit) const
{
	// A copy, so that a visitor may add or remove children.
	std::vector<SharedPointer<CView>> snapshot (children.begin (), children.end ());
	for (auto& child : snapshot)
		visit (child);
}

void CViewContainer::setBackgroundColor (const CColor& color)
{
	if (backgroundColor != color)
	{
		backgroundColor = color;
		invalid ();
	}
}

void CViewContainer::drawBackgroundRect (CDrawContext* context, const CRect& updateRect)
{
	if (auto* bitmap = getBackground ())
	{
		CRect oldClip;
		context->getClipRect (oldClip);
		CRect clip (updateRect);
		// The bitmap is placed by the whole view and only the clip limits it to the update area,
		// so a partial redraw lines up with what is already there.
		context->setClipRect (clip.bound (oldClip));
		bitmap->draw (context, viewSize);
		context->setClipRect (oldClip);
	}
	else if (!getTransparency () && backgroundColor.alpha != 0)
	{
		context->setFillColor (backgroundColor);
		CRect area (updateRect);
		context->drawRect (area.bound (viewSize), kDrawFilled);
	}
}

// Cuts the update to the container, draws the background if it can show, then draws the children
// in local coordinates, each with its own clip and alpha between a save and a restore.
void CViewContainer::drawRect (CDrawContext* context, const CRect& updateRect)
{
	CRect area (updateRect);
	area.bound (viewSize);
	if (area.isEmpty ())
		return;
	context->saveGlobalState ();
	CRect outerClip;
	context->getClipRect (outerClip);
	context->setClipRect (CRect (area).bound (outerClip));
	// A child that paints all of the area opaquely hides the background and the children beneath it.
	const size_t first = firstVisibleLayer (area, *context);
	// 0 means that no child covers the area or that the bottom one does; the background is drawn
	// in both cases.
	if (first == 0)
		drawBackgroundRect (context, area);

	// Read once before the loop, so that siblings do not multiply up: 0.5 here and 0.5 on a child
	// gives 0.25 for that child alone.
	const float alpha = context->getGlobalAlpha ();
	CDrawContext::Transform toLocal (*context, CGraphicsTransform ().translate (viewSize.getTopLeft ()));
	CRect localUpdate (area);
	localUpdate.offsetInverse (viewSize.getTopLeft ());
	CRect localClip;
	// Read again under the translation, because the child areas below are in local coordinates.
	context->getClipRect (localClip);
	// Counted references keep the children alive should one be removed while drawing.
	std::vector<SharedPointer<CView>> snapshot (children.begin () + std::ptrdiff_t (first), children.end ());
	for (auto& child : snapshot)
	{
		if (!child->isVisible () || child->getAlphaValue () <= 0.f)
			continue;
		CRect childArea (child->getViewSize ());
		childArea.bound (localUpdate);
		if (childArea.isEmpty ())
			continue;
		context->saveGlobalState ();
		context->setClipRect (CRect (childArea).bound (localClip));
		context->setGlobalAlpha (alpha * child->getAlphaValue ());
		child->drawRect (context, childArea);
		context->restoreGlobalState ();
	}
	setDirty (false);
	context->restoreGlobalState ();
}

CMouseEventResult CViewContainer::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	CPoint local (where);
	local.offsetInverse (viewSize.getTopLeft ());
	for (auto& child : topmostFirst (children))
	{
		if (!takesPointerAt (*child, local, buttons))
			continue;
		// A separate copy, as the handler takes the point by reference and could change it for the
		// next child.
		CPoint childWhere (local);
		const CMouseEventResult result = child->onMouseDown (childWhere, buttons);
		if (result != kMouseEventNotHandled && result != kMouseEventNotImplemented)
		{
			// Only plain handling captures the pointer, and only if the handler did not take the
			// child out of this container.
			if (result == kMouseEventHandled && child->getParentView () == this)
				mouseDownView = child;
			return result;
		}
		// An opaque view hides what lies beneath it, even when it ignores the press.
		if (!child->getTransparency ())
			return result;
	}
	return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp (CPoint& where, const CButtonState& buttons)
{
	SharedPointer<CView> target = mouseDownView;
	// Cleared before the handler runs, so the capture has ended even if the handler changes the
	// tree.
	mouseDownView = nullptr;
	if (!target)
		return kMouseEventNotHandled;
	CPoint local (where);
	local.offsetInverse (viewSize.getTopLeft ());
	target->onMouseUp (local, buttons);
	// The release belongs to the captured child, whatever that child answers.
	return kMouseEventHandled;
}

CMouseEventResult CViewContainer::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	SharedPointer<CView> target = mouseDownView;
	// Moves are passed on only during a capture; with no button press handled, nothing is
	// forwarded.
	if (!target)
		return kMouseEventNotHandled;
	CPoint local (where);
	local.offsetInverse (viewSize.getTopLeft ());
	const CMouseEventResult result = target->onMouseMoved (local, buttons);
	// A child that declines a move or wants no more gives up the capture, and so gets no release
	// either.
	if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented ||
	    result == kMouseMoveEventHandledButDontNeedMoreEvents)
		mouseDownView = nullptr;
	return kMouseEventHandled;
}

bool CViewContainer::onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                              const CButtonState& buttons)
{
	CPoint local (where);
	local.offsetInverse (viewSize.getTopLeft ());
	for (auto& child : topmostFirst (children))
	{
		if (!takesPointerAt (*child, local, buttons))
			continue;
		if (child->onWheel (local, axis, distance, buttons))
			return true;
		// An opaque child stops the search here too, so views beneath it do not scroll.
		if (!child->getTransparency ())
			return false;
	}
	return false;
}

size_t CViewContainer::firstVisibleLayer (const CRect& area, const CDrawContext& context) const
{
	CRect local (area);
	local.offsetInverse (viewSize.getTopLeft ());
	// Searches from the top down and stops at the first full cover. A child with alpha below 1
	// lets what lies beneath show through, so it never counts.
	for (size_t i = children.size (); i-- > 0;)
	{
		const CView* child = children[i];
		if (child->isVisible () && child->getAlphaValue () >= 1.f && child->coversRect (local, context))
			return i;
	}
	return 0;
}

// Takes an area in the container's own coordinates. In a container from (10, 10) to (110, 110),
// the area 90, 90, 120, 120 shifts to 100, 100, 130, 130 and is cut to 100, 100, 110, 110 for the
// parent.
void CViewContainer::invalidRect (const CRect& rect)
{
	// The children are told first, even when the container is hidden or has no parent and the
	// request ends here.
	for (CView* child : children)
		if (child->isVisible ())
			child->parentAreaInvalidated (rect);
	if (!isVisible () || !getParentView ())
		return;
	CRect parentRect (rect);
	parentRect.offset (viewSize.getTopLeft ());
	parentRect.bound (viewSize);
	if (!parentRect.isEmpty ())
		getParentView ()->invalidRect (parentRect);
}

void CViewContainer::invalid ()
{
	// invalidRect expects local coordinates here, so the view size is moved to (0, 0) first;
	// passing it as it is would add the origin twice.
	CRect local (viewSize);
	invalidRect (local.originize ());
}

void CViewContainer::removed (CView* parent)
{
	// Ends a capture in progress, so that it does not carry over if the container is added again.
	mouseDownView = nullptr;
	CView::removed (parent);
}

} // namespace VSTGUI
