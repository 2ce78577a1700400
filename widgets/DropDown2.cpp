/*
 * Turns clicks and wheel steps into a choice from a list and draws both the box and the unfolded
 * rows itself. The first click grows the view and sets open; the second goes to fold, which
 * shrinks the view and works out the row that was hit. User choices pass through choose, which
 * selects and reports, while the setters go straight to select and stay silent. Rows count from 1
 * because row 0 is the box, so row i shows entry i - 1.
 */
#include "widgets/DropDown2.h"

#include "gui/cdrawcontext.h"

#include <algorithm>
#include <cmath>

using namespace VSTGUI;

DropDown2::DropDown2 (const CRect& size, IControlListener* listener, int32_t tag)
: CControl (size, listener, tag),
  closedHeight (std::max (1, int32_t (size.getHeight ()))),
  font (kNormalFontBig)
{}

int32_t DropDown2::addItem (const std::string& name, int32_t id)
{
	entries.push_back ({name, id});
	return getEntryCount ();
}

void DropDown2::removeAllItem ()
{
	// With no entries getCurrentItem answers null and draw falls back to emptyText; selected is
	// already 0 for the next entry added.
	entries.clear ();
	selected = 0;
	invalid ();
}

const DropDownItem* DropDown2::getItem (int32_t index) const
{
	return index >= 0 && index < getEntryCount () ? &entries[size_t (index)] : nullptr;
}

std::string DropDown2::getItemName (int32_t index) const
{
	const DropDownItem* item = getItem (index);
	return item ? item->name : std::string ();
}

float DropDown2::valueOf (int32_t index) const
{
	// A single entry would make the divisor 0, so it gets the value 0. Of four entries, index 1
	// gives 1 / 3.
	return entries.size () > 1 ? float (index) / float (entries.size () - 1) : 0.f;
}

void DropDown2::select (int32_t index)
{
	// The index is not checked here, so callers must pass an existing entry. The base class's
	// setValue is named explicitly because this class's own override calls select and would
	// recurse without end.
	selected = index;
	CControl::setValue (valueOf (index));
	invalid ();
}

void DropDown2::setValue (float value)
{
	if (entries.empty () || !(value >= 0.f && value <= 1.f))
		return;
	// Truncation favours the lower entry: with four entries, 0.5 x 3 = 1.5 selects index 1.
	select (std::min (int32_t (value * float (entries.size () - 1)), getEntryCount () - 1));
}

void DropDown2::setValueByName (const std::string& name)
{
	// The first match wins when names repeat; without a match the selection stays as it was.
	for (int32_t i = 0; i < getEntryCount (); ++i)
		if (entries[size_t (i)].name == name)
			return select (i);
}

void DropDown2::setValueById (int32_t id)
{
	for (int32_t i = 0; i < getEntryCount (); ++i)
		if (entries[size_t (i)].id == id)
			return select (i);
}

void DropDown2::choose (int32_t index)
{
	// No edit gesture: the editor's only drop-down edits a setting of its own, not a host parameter
	// (its tag 0 would otherwise bracket the host's parameter 0).
	select (index);
	valueChanged ();
}

void DropDown2::setHeight (double height)
{
	CRect size (getViewSize ());
	size.bottom = size.top + height;
	// The mouseable area must change along with the view size, or clicks on the unfolded rows
	// would miss the control.
	setViewSize (size, true);
	setMouseableArea (size);
}

void DropDown2::fold (int32_t y)
{
	// The view is folded and open is cleared before choose, so the listener is called with the
	// control already closed. With a closed height of 20, a click at y 45 hits row 45 / 20 = 2,
	// which is entry 1.
	setHeight (closedHeight);
	const int32_t row = y / closedHeight;
	open = false;
	hoverRow = 0;
	if (row >= 1 && row <= getEntryCount ())
		choose (row - 1); // a click on the box itself only folds
	invalid ();
}

CMouseEventResult DropDown2::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventHandled;
	const auto y = int32_t (where.y - getViewSize ().top);
	if (open)
	{
		fold (y);
		return kMouseEventHandled;
	}
	// The height is read again while closed, so a resized box unfolds correctly; at least 1 keeps
	// the row divisions valid. Four entries at height 20 unfold to 20 x 5 = 100.
	closedHeight = std::max (1, int32_t (getHeight ()));
	setHeight (double (closedHeight) * (1 + getEntryCount ()));
	open = true;
	invalid ();
	return kMouseEventHandled;
}

CMouseEventResult DropDown2::onMouseMoved (CPoint& where, const CButtonState&)
{
	if (!open)
		return kMouseEventHandled;
	// Positions arrive in logical pixels at every zoom and scale.
	const int32_t row = std::clamp (int32_t ((where.y - getViewSize ().top) / closedHeight), 0, getEntryCount ());
	if (row != hoverRow)
	{
		hoverRow = row;
		invalid ();
	}
	return kMouseEventHandled;
}

bool DropDown2::onWheel (const CPoint&, const CMouseWheelAxis& axis, const float& distance, const CButtonState&)
{
	if (axis == kMouseWheelAxisX)
		return false;
	if (open || entries.empty () || distance == 0.f)
		return true;
	// A positive distance steps towards the start of the list. At either end the clamp gives back
	// the same index, so nothing is reported.
	const int32_t next = std::clamp (selected + (distance > 0.f ? -1 : 1), 0, getEntryCount () - 1);
	if (next != selected)
		choose (next);
	return true;
}

void DropDown2::drawRow (CDrawContext* context, const CRect& row, const std::string& text)
{
	context->setFontColor (textColor);
	context->drawString (text, CRect (row).offset (4, 0), kLeftText, true);
}

void DropDown2::draw (CDrawContext* context)
{
	const CRect& r = getViewSize ();
	const double w = r.getWidth ();
	const double h = closedHeight;
	context->setDrawMode (kAntiAliasing);
	CColor back = backColor;
	// This replaces whatever alpha backColor carries: opaque when closed, 191 when open.
	back.alpha = uint8_t (open ? 255 * 0.75 : 255);
	context->setFillColor (back);
	auto roundRect = [context] (const CRect& rect) { return context->createRoundRectGraphicsPath (rect, 3.); };
	if (CGraphicsPath* path = roundRect (r))
	{
		context->drawGraphicsPath (path, CDrawContext::kPathFilled);
		path->forget ();
	}
	context->setFont (font);
	const CRect box (r.left, r.top, r.left + w, r.top + h);
	context->setFrameColor (frameColor);
	context->setLineWidth (open ? 1 : 2);
	if (CGraphicsPath* path = roundRect (box))
	{
		context->drawGraphicsPath (path, CDrawContext::kPathStroked);
		path->forget ();
	}
	const DropDownItem* current = getCurrentItem ();
	drawRow (context, box, current ? current->name : emptyText);
	if (open)
	{
		context->setLineWidth (1);
		for (int32_t i = 1; i <= getEntryCount (); ++i)
		{
			// Each row but the last reaches one pixel into the next, so neighbouring frames share
			// a line; the last stops at the view's bottom edge.
			const CRect row (r.left, r.top + i * h, r.left + w, r.top + (i + 1) * h + (i < getEntryCount () ? 1 : 0));
			context->setFillColor (i == hoverRow ? CColor (0, 170, 255, 192)
			                                     : CColor (80, 80, 92, uint8_t (listAlpha)));
			context->drawRect (row, kDrawFilled);
			context->setFrameColor (CColor (127, 127, 127, 255));
			context->drawRect (row, kDrawStroked);
			drawRow (context, row, entries[size_t (i - 1)].name);
		}
	}
	context->setFillColor (arrowColor);
	context->drawPolygon ({CPoint (r.left + w - 12, r.top + h / 2 - 2), CPoint (r.left + w - 6, r.top + h - 6),
	                       CPoint (r.left + w, r.top + h / 2 - 2)},
	                      kDrawFilled);
	setDirty (false);
}
