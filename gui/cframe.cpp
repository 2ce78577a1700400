/*
 * Links a tree of views to one platform window and converts between window pixels and the logical
 * coordinates the views use. Input arrives through the platform entry points, is divided by the
 * zoom and goes on to observers, views or drop targets; invalidation runs the other way,
 * multiplied by the zoom. Mouse and wheel events refresh a stored chain of hovered views, and the
 * difference between the old and new chain decides who is told of entering and leaving. The window
 * can be opened only once at a time, and closing it comes before giving up the caller's reference.
 */
#include "gui/cframe.h"

#include "gui/cdrawcontext.h"
#include "gui/offscreenframe.h"
#include "gui/x11/runloop.h"
#include "gui/x11/x11frame.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VSTGUI {

// Only the width and height of the given size count; the frame itself sits at the origin. Zoom
// starts at 1, so logical and window size are equal here.
CFrame::CFrame (const CRect& size, VSTGUIEditorInterface* editor)
: CViewContainer (CRect (0, 0, size.getWidth (), size.getHeight ())),
  editor (editor),
  logicalSize (viewSize)
{}

CFrame::~CFrame ()
{
	// Set first, because it turns invalidRect and onViewRemoved into no-ops while the tree is
	// taken down. The hover chain and modal view are therefore cleared by hand below.
	closing = true;
	closePlatformFrame ();
	mouseViews.clear ();
	modalView = nullptr;
	removeAll (true);
}

bool CFrame::open (void* parent, PlatformType type, IPlatformFrameConfig* config)
{
	if (platformFrame)
		return false;
	// An offscreen config wins before the platform type is looked at, so the type does not matter
	// for it.
	if (auto* offscreen = dynamic_cast<OffscreenFrameConfig*> (config))
	{
		platformFrame = createOffscreenFrame (*this, viewSize, offscreen->runLoop);
		return true;
	}
	if (type != PlatformType::kX11EmbedWindowID)
		return false;
	SharedPointer<X11::IRunLoop> runLoop = X11::RunLoop::get ();
	if (auto* x11Config = dynamic_cast<X11::FrameConfig*> (config); x11Config && x11Config->runLoop)
		runLoop = x11Config->runLoop;
	// The parent pointer carries an X11 window ID as a number, not an address to follow.
	const auto parentWindow = static_cast<uint32_t> (reinterpret_cast<uintptr_t> (parent));
	platformFrame = X11::createFrameWindow (*this, parentWindow, viewSize, runLoop);
	return platformFrame != nullptr;
}

void CFrame::close ()
{
	// Hovered views and observers get their exit calls while the window still exists. The final
	// forget() may delete this frame, so nothing may touch members after it.
	setMouseViews ({}, CPoint (), CButtonState ());
	setModalView (nullptr);
	closePlatformFrame ();
	forget ();
}

void CFrame::closePlatformFrame ()
{
	// The member is null before the window layer is called, so a nested or repeated close finds
	// nothing left to do.
	if (platformFrame)
		std::exchange (platformFrame, nullptr)->onFrameClosed ();
}

bool CFrame::setZoom (double newZoom)
{
	// Written as a negated comparison so that NaN is refused too; the second test refuses
	// infinity.
	if (!(newZoom > 0.) || !std::isfinite (newZoom))
		return false;
	zoom = newZoom;
	// Truncated like the sizes hosts are given (600 x 430 at 75 % is 450 x 322); the small
	// tolerance keeps products such as 430 x 1.5 from falling a pixel short.
	auto scaled = [this] (CCoord length) { return std::floor (length * zoom + 1e-6); };
	// Computed from the logical size, not from the current view size, so rounding does not add up
	// over repeated zoom changes.
	const CRect zoomed (0, 0, scaled (logicalSize.getWidth ()), scaled (logicalSize.getHeight ()));
	mouseableArea = zoomed;
	viewSize = zoomed;
	if (platformFrame)
		platformFrame->setSize (zoomed);
	invalid ();
	return true;
}

void CFrame::setScaleFactor (double factor)
{
	if (factor > 0. && std::isfinite (factor) && factor != scaleFactor)
	{
		scaleFactor = factor;
		invalid ();
	}
}

bool CFrame::setSize (CCoord width, CCoord height)
{
	if (width <= 0. || height <= 0.)
		return false;
	logicalSize = CRect (0, 0, width, height);
	return setZoom (zoom);
}

void CFrame::registerMouseObserver (IMouseObserver* observer)
{
	// Observers are held as plain pointers and not owned, so each must unregister before it is
	// destroyed. Registering twice has no effect.
	if (observer && std::find (mouseObservers.begin (), mouseObservers.end (), observer) == mouseObservers.end ())
		mouseObservers.push_back (observer);
}

void CFrame::unregisterMouseObserver (IMouseObserver* observer)
{
	mouseObservers.erase (std::remove (mouseObservers.begin (), mouseObservers.end (), observer),
	                      mouseObservers.end ());
}

void CFrame::enableTooltips (bool, uint32_t) {}

void CFrame::idle ()
{
	if (platformFrame)
		platformFrame->flush ();
}

void CFrame::setModalView (CView* view)
{
	if (view == modalView)
		return;
	if (modalView)
	{
		// The local reference keeps the old view alive through its removal, while the member is
		// already null for any code that asks during it.
		SharedPointer<CView> old = modalView;
		modalView = nullptr;
		removeView (old, true);
	}
	if (view && addView (view))
		modalView = view;
}

void CFrame::beginEdit (int32_t index)
{
	if (editor)
		editor->beginEdit (index);
}

void CFrame::endEdit (int32_t index)
{
	if (editor)
		editor->endEdit (index);
}

void CFrame::drawRect (CDrawContext* context, const CRect& updateRect)
{
	CDrawContext::Transform zoomed (*context, CGraphicsTransform ().scale (zoom, zoom));
	// The update area arrives in window pixels: at zoom 2, a span of 100 to 200 becomes 50 to 100
	// for the children.
	CRect logicalUpdate (updateRect.left / zoom, updateRect.top / zoom, updateRect.right / zoom,
	                     updateRect.bottom / zoom);
	CViewContainer::drawRect (context, logicalUpdate.bound (logicalSize));
}

void CFrame::invalidRect (const CRect& rect)
{
	if (closing || !isVisible ())
		return;
	CRect pixels (rect.left * zoom, rect.top * zoom, rect.right * zoom, rect.bottom * zoom);
	pixels.makeIntegral ().bound (viewSize);
	if (platformFrame && !pixels.isEmpty ())
		platformFrame->invalidRect (pixels);
}

void CFrame::invalid ()
{
	// Takes the logical size because invalidRect applies the zoom; the view size would be scaled
	// twice.
	invalidRect (logicalSize);
}

CPoint CFrame::toFrame (const CPoint& windowPoint) const
{
	return {windowPoint.x / zoom, windowPoint.y / zoom};
}

void CFrame::platformDrawRect (CDrawContext* context, const CRect& rect)
{
	drawRect (context, rect);
}

CMouseEventResult CFrame::platformOnMouseDown (const CPoint& where, const CButtonState& buttons)
{
	CPoint p = toFrame (where);
	return onMouseDown (p, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp (const CPoint& where, const CButtonState& buttons)
{
	CPoint p = toFrame (where);
	return onMouseUp (p, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved (const CPoint& where, const CButtonState& buttons)
{
	CPoint p = toFrame (where);
	return onMouseMoved (p, buttons);
}

void CFrame::platformOnMouseExited ()
{
	CPoint p;
	onMouseExited (p, CButtonState ());
}

bool CFrame::platformOnWheel (const CPoint& where, CMouseWheelAxis axis, float distance, const CButtonState& buttons)
{
	const CPoint p = toFrame (where);
	checkMouseViews (p, buttons);
	return onWheel (p, axis, distance, buttons);
}

CMouseEventResult CFrame::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	// A handler may close the frame and drop the last other reference; this one keeps the members
	// valid until the return.
	SharedPointer<CFrame> keepAlive (this);
	// Loops over a copy, so an observer can register or unregister from its callback without
	// invalidating the iteration.
	for (auto* observer : std::vector<IMouseObserver*> (mouseObservers))
		if (observer->onMouseDown (this, where, buttons) == kMouseEventHandled)
			return kMouseEventHandled;
	if (modalView && !modalView->hitTest (where, buttons))
	{
		// A press outside a pop-up only closes it.
		setModalView (nullptr);
		return kMouseEventHandled;
	}
	checkMouseViews (where, buttons);
	return CViewContainer::onMouseDown (where, buttons);
}

CMouseEventResult CFrame::onMouseUp (CPoint& where, const CButtonState& buttons)
{
	SharedPointer<CFrame> keepAlive (this);
	const CMouseEventResult result = CViewContainer::onMouseUp (where, buttons);
	// The button is up now, so only the modifiers are passed on. The chain is rebuilt because
	// handling the release may have moved or removed views.
	checkMouseViews (where, CButtonState (buttons.getModifierState ()));
	return result;
}

CMouseEventResult CFrame::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	SharedPointer<CFrame> keepAlive (this);
	for (auto* observer : std::vector<IMouseObserver*> (mouseObservers))
		if (observer->onMouseMoved (this, where, buttons) == kMouseEventHandled)
			return kMouseEventHandled;
	checkMouseViews (where, buttons);
	if (getMouseDownView ())
		return CViewContainer::onMouseMoved (where, buttons);
	// Hovering: the views under the mouse, innermost first, see the move with the modifiers only.
	const CButtonState modifiers (buttons.getModifierState ());
	for (auto it = mouseViews.rbegin (); it != mouseViews.rend (); ++it)
	{
		SharedPointer<CView> view = *it;
		CPoint local (where);
		view->frameToLocal (local);
		if (view->onMouseMoved (local, modifiers) == kMouseEventHandled)
			return kMouseEventHandled;
	}
	return kMouseEventNotHandled;
}

CMouseEventResult CFrame::onMouseExited (CPoint& where, const CButtonState& buttons)
{
	setMouseViews ({}, where, buttons);
	return kMouseEventHandled;
}

void CFrame::checkMouseViews (const CPoint& where, const CButtonState& buttons)
{
	std::vector<SharedPointer<CView>> chain;
	const CViewContainer* container = this;
	CPoint local (where);
	while (container)
	{
		CView* hit = nullptr;
		// Runs from the last child to the first, so of overlapping siblings the later one wins.
		// With no children the loop is skipped, without the unsigned index wrapping.
		for (uint32_t i = container->getNbViews (); i-- > 0;)
		{
			CView* child = container->getView (i);
			if (child->isVisible () && child->getMouseEnabled () && child->hitTest (local, buttons))
			{
				hit = child;
				break;
			}
		}
		if (!hit)
			break;
		chain.push_back (hit);
		container = dynamic_cast<CViewContainer*> (hit);
		// Children are placed relative to their container: a point at (50, 40) in a container at
		// (20, 10) is tested against them as (30, 30).
		if (container)
			local.offsetInverse (container->getViewSize ().getTopLeft ());
	}
	setMouseViews (std::move (chain), where, buttons);
}

void CFrame::setMouseViews (std::vector<SharedPointer<CView>> views, const CPoint& where, const CButtonState& buttons)
{
	// Views shared by the front of both chains get no calls. From A, B, C to A, B, D the common
	// count is 2, so only C is left and only D is entered.
	size_t common = 0;
	while (common < views.size () && common < mouseViews.size () && views[common] == mouseViews[common])
		++common;
	auto old = std::move (mouseViews);
	// Stored before any callback runs, so a view removed by a callback is trimmed from the new
	// chain. The two local lists keep the views alive meanwhile.
	mouseViews = views;
	for (size_t i = old.size (); i-- > common;)
	{
		// An earlier callback may have taken this view out of the frame.
		if (old[i]->getFrame () != this)
			continue;
		CPoint local (where);
		old[i]->frameToLocal (local);
		old[i]->onMouseExited (local, buttons);
		for (auto* observer : std::vector<IMouseObserver*> (mouseObservers))
			observer->onMouseExited (old[i], this);
	}
	for (size_t i = common; i < views.size (); ++i)
	{
		if (views[i]->getFrame () != this)
			continue;
		CPoint local (where);
		views[i]->frameToLocal (local);
		views[i]->onMouseEntered (local, buttons);
		for (auto* observer : std::vector<IMouseObserver*> (mouseObservers))
			observer->onMouseEntered (views[i], this);
	}
}

void CFrame::onViewRemoved (CView* view)
{
	if (closing)
		return;
	auto isInside = [view] (const SharedPointer<CView>& candidate) {
		for (const CView* v = candidate; v; v = v->getParentView ())
			if (v == view)
				return true;
		return false;
	};
	// The chain runs from outer to inner, so everything after the first view inside the removed
	// one is inside it as well, and the tail can go. These views get no exit call.
	auto firstGone = std::find_if (mouseViews.begin (), mouseViews.end (), isInside);
	mouseViews.erase (firstGone, mouseViews.end ());
	if (modalView == view)
		modalView = nullptr;
}

IDropTarget* CFrame::dropTargetAt (const CPoint& where) const
{
	// The innermost container under the point that has a drop target gets the drag.
	IDropTarget* target = getDropTarget ();
	const CViewContainer* container = this;
	CPoint p (where);
	while (container)
	{
		CView* hit = container->getViewAt (p);
		// Shifted only after the search, so getViewAt receives the point in the coordinates the
		// container itself is placed in.
		p.offsetInverse (container->getViewSize ().getTopLeft ());
		container = dynamic_cast<CViewContainer*> (hit);
		if (container && container->getDropTarget ())
			target = container->getDropTarget ();
	}
	return target;
}

DragOperation CFrame::platformOnDragEnter (DragEventData data)
{
	// With no active target, the move below reports an enter to whatever target it finds. The
	// position is passed on unconverted, since the move divides it by the zoom.
	activeDropTarget = nullptr;
	return platformOnDragMove (data);
}

DragOperation CFrame::platformOnDragMove (DragEventData data)
{
	data.pos = toFrame (data.pos);
	IDropTarget* target = dropTargetAt (data.pos);
	if (target != activeDropTarget)
	{
		if (activeDropTarget)
			activeDropTarget->onDragLeave (data);
		// Stored before the enter call, so the next move over the same target is reported as a
		// move.
		activeDropTarget = target;
		return target ? target->onDragEnter (data) : DragOperation::None;
	}
	return target ? target->onDragMove (data) : DragOperation::None;
}

void CFrame::platformOnDragLeave (DragEventData data)
{
	data.pos = toFrame (data.pos);
	if (activeDropTarget)
		activeDropTarget->onDragLeave (data);
	activeDropTarget = nullptr;
}

bool CFrame::platformOnDrop (DragEventData data)
{
	data.pos = toFrame (data.pos);
	IDropTarget* target = dropTargetAt (data.pos);
	// The drag ends here; the target receives the drop without a leave call.
	activeDropTarget = nullptr;
	return target && target->onDrop (data);
}

} // namespace VSTGUI
