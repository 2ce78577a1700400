/*
 * Tracks the pointer over a list of text rows, paints them and hands a left click to the owner's
 * callback. Movement stores the row in hoverIndex, which draw highlights and the callback reads to
 * learn the choice. Leaving the menu starts a timer whose message hides the view; coming back, or
 * a call to setVisible, stops that timer.
 */
#include "widgets/Menu.h"

#include "gui/cdrawcontext.h"

#include <algorithm>

using namespace VSTGUI;

// The timer is created idle; onMouseExited replaces the 100 ms with kHideDelayMs before each
// start.
Menu::Menu (const CRect& size, SelectCallback onSelect)
: CView (size),
  checkmark (makeOwned<CBitmap> (CResourceDescription ("checkmark.png"))),
  font (kNormalFont),
  hideTimer (makeOwned<CVSTGUITimer> (this, 100, false)),
  onSelect (std::move (onSelect))
{}

Menu::~Menu ()
{
	// The timer points back at this view, so a pending tick must not outlive it.
	hideTimer->stop ();
}

void Menu::addItem (const MenuItem& item)
{
	items.push_back (item);
}

// The fallback is static so that its reference stays valid. A reference to a real row lasts only
// until the next addItem, which may move the rows.
const MenuItem& Menu::getItem (int32_t index) const
{
	static const MenuItem outOfRange ("Out Of Range", false);
	return index >= 0 && index < getItemCount () ? items[size_t (index)] : outOfRange;
}

void Menu::setVisible (bool state)
{
	hoverIndex = 0;
	// A menu shown again must not vanish on the timer its last exit started.
	hideTimer->stop ();
	CView::setVisible (state);
}

bool Menu::hitTest (const CPoint& where, const CButtonState&)
{
	return isVisible () && getViewSize ().pointInside (where);
}

void Menu::draw (CDrawContext* context)
{
	const CRect& r = getViewSize ();
	const int32_t n = getItemCount ();
	// The panel follows the number of rows, not the view's height: three rows of 20, starting 2
	// down, end at 62 and the panel at 63.
	const CRect background (r.left + 1, r.top + 1, int (r.right) - 1, r.top + n * itemHeight + 3);
	context->setDrawMode (kAntiAliasing);
	if (CGraphicsPath* path = context->createRoundRectGraphicsPath (background, 4.))
	{
		context->setFillColor (CColor (0, 0, 0, 128));
		context->drawGraphicsPath (path, CDrawContext::kPathFilled);
		context->setFillColor (CColor (80, 80, 92, 176));
		context->drawGraphicsPath (path, CDrawContext::kPathFilled);
		context->setFrameColor (CColor (0, 0, 0, 255));
		context->drawGraphicsPath (path, CDrawContext::kPathStroked);
		path->forget ();
	}
	if (highlight && n > 0 && hoverIndex >= 0)
	{
		const double top = r.top + hoverIndex * itemHeight + 2;
		context->setFillColor (CColor (0, 143, 214, 254));
		context->drawRect (CRect (r.left + 2, top, r.right - 2, top + itemHeight), kDrawFilled);
	}
	context->setFontColor (textColor);
	context->setFont (font);
	for (int32_t i = 0; i < n; ++i)
	{
		const double top = r.top + i * itemHeight + 2;
		context->drawString (items[size_t (i)].text, CRect (r.left + 20, top, r.right, top + itemHeight), kLeftText,
		                     true);
		if (items[size_t (i)].checked)
			context->drawBitmap (checkmark, CRect (r.left + 4, top + 2, r.left + 16, top + 14), CPoint (0, 0), 1.f);
	}
	setDirty (false);
}

CMouseEventResult Menu::onMouseDown (CPoint&, const CButtonState& buttons)
{
	if (buttons.isLeftButton () && onSelect)
	{
		SharedPointer<CView> self (this); // the selection may hide or drop the menu
		onSelect (this);
		setDirty (true);
	}
	return kMouseEventHandled;
}

CMouseEventResult Menu::onMouseUp (CPoint&, const CButtonState& buttons)
{
	if (buttons.isLeftButton ())
		setDirty (true);
	return kMouseEventHandled;
}

CMouseEventResult Menu::onMouseMoved (CPoint& where, const CButtonState&)
{
	// Positions arrive in logical pixels at every zoom. The row stays within the rows.
	const int32_t n = getItemCount ();
	const auto row = int32_t ((where.y - getViewSize ().top) / itemHeight);
	// 45 pixels below the top gives 45 / 20 = 2, the third row. An empty menu gives -1, for which
	// draw paints no highlight.
	const int32_t clamped = n > 0 ? std::clamp (row, 0, n - 1) : -1;
	// The first move must redraw even on row 0, where hoverIndex already stands, because highlight
	// is still false.
	if (clamped != hoverIndex || !highlight)
	{
		hoverIndex = clamped;
		highlight = true;
		invalid ();
	}
	return kMouseEventHandled;
}

CMouseEventResult Menu::onMouseEntered (CPoint&, const CButtonState&)
{
	hideTimer->stop ();
	return kMouseEventHandled;
}

CMouseEventResult Menu::onMouseExited (CPoint&, const CButtonState&)
{
	hideTimer->setFireTime (kHideDelayMs);
	hideTimer->start ();
	return kMouseEventHandled;
}

CMessageResult Menu::notify (CBaseObject* sender, IdStringPtr message)
{
	if (message == CVSTGUITimer::kMsgTimer && sender == hideTimer.get ())
	{
		// The base method leaves hoverIndex as it was, unlike our own setVisible.
		CView::setVisible (false);
		hideTimer->stop ();
		return kMessageNotified;
	}
	return CView::notify (sender, message);
}
