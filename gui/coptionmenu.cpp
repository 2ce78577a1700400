/*
 * Keeps a list of menu entries and shows them in a modal view of the frame. Opening measures the
 * titles to size the list, moves it into the frame and hands it over as the modal view. A press on
 * an enabled row first closes that view and then reports the choice to the menu, which updates its
 * current index before the callback runs. The menu and its list share the popupOpen flag, set on
 * opening and cleared when the view is removed.
 */
#include "gui/coptionmenu.h"

#include "gui/cdrawcontext.h"
#include "gui/cframe.h"

#include <algorithm>
#include <cairo.h>

namespace VSTGUI {

namespace {
// Used for the height of the list, for drawing and for finding the row under the mouse, so the
// three stay in step.
constexpr CCoord kRowHeight = 20.;
constexpr CCoord kTextPadding = 10.;
constexpr CCoord kMinWidth = 60.;

// Text is measured through a draw context, which needs a cairo target; a one-pixel image serves,
// as nothing is drawn on it.
CCoord measureText (const std::string& text, const CFontDesc& font)
{
	cairo_surface_t* scratch = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 1, 1);
	cairo_t* cr = cairo_create (scratch);
	CCoord width = 0.;
	{
		// The inner block ends the context's life before the cairo_t it was given is destroyed.
		CDrawContext context (cr, CRect (0, 0, 1, 1));
		context.setFont (&font);
		width = context.getStringWidth (text.c_str ());
	}
	cairo_destroy (cr);
	cairo_surface_destroy (scratch);
	return width;
}
} // namespace

/** The list shown while a menu is open; a modal view of the frame. */
class OptionMenuPopup : public CView
{
public:
	OptionMenuPopup (const CRect& size, COptionMenu* menu, const COptionMenu::Callback& callback)
	: CView (size),
	  menu (menu),
	  callback (callback)
	{}

	void draw (CDrawContext* context) override
	{
		context->setDrawMode (kAntiAliasing);
		auto* path = context->createRoundRectGraphicsPath (viewSize, 4.);
		context->setFillColor (CColor (40, 40, 48, 240));
		context->drawGraphicsPath (path, CDrawContext::kPathFilled);
		context->setFrameColor (CColor (127, 127, 127, 255));
		context->setLineWidth (1.);
		context->drawGraphicsPath (path, CDrawContext::kPathStroked);
		// Released only after both the fill and the outline have used it.
		path->forget ();
		context->setFont (menu->getFont ());
		for (int32_t i = 0; i < menu->getNbEntries (); ++i)
		{
			const CRect row = rowRect (i);
			CMenuItem* item = menu->getEntry (i);
			if (item->isSeparator ())
			{
				context->setFrameColor (CColor (127, 127, 127, 255));
				context->drawLine (CPoint (row.left + 4., row.top + row.getHeight () / 2.),
				                   CPoint (row.right - 4., row.top + row.getHeight () / 2.));
				// A separator has no highlight or title, so the rest of the row's drawing is
				// skipped.
				continue;
			}
			if (i == hoverRow && item->isEnabled ())
			{
				context->setFillColor (CColor (0, 143, 214, 255));
				context->drawRect (row, kDrawFilled);
			}
			context->setFontColor (item->isEnabled () ? kWhiteCColor : kGreyCColor);
			CRect textRect (row);
			textRect.left += kTextPadding;
			context->drawString (item->getTitle ().c_str (), textRect, kLeftText);
		}
		setDirty (false);
	}

	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState&) override
	{
		const int32_t row = rowAt (where);
		// Redraws only when the row changes, not on each move within a row.
		if (row != hoverRow)
		{
			hoverRow = row;
			invalid ();
		}
		return kMouseEventHandled;
	}

	CMouseEventResult onMouseExited (CPoint&, const CButtonState&) override
	{
		hoverRow = -1;
		invalid ();
		return kMouseEventHandled;
	}

	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override
	{
		if (!buttons.isLeftButton ())
			return kMouseEventHandled;
		const int32_t row = rowAt (where);
		CMenuItem* item = menu->getEntry (row);
		// A press on the margin gives row -1 and so no item; like a press on a title, separator or
		// disabled entry, it is swallowed and the list stays open.
		if (!item || !item->isEnabled ())
			return kMouseEventHandled;
		// Closing removes this view from the frame; keep what the choice needs.
		SharedPointer<COptionMenu> chosenMenu = menu;
		// A copy, because the member goes away with this view.
		const COptionMenu::Callback chosenCallback = callback;
		SharedPointer<CView> keepAlive (this);
		// Closed before the choice is reported, so that removed has already cleared popupOpen and
		// the callback can open the menu again.
		if (auto* frame = getFrame ())
			frame->setModalView (nullptr);
		chosenMenu->choose (row, chosenCallback);
		return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
	}

	void removed (CView* parent) override
	{
		// Cleared here rather than at the press, so that a list closed without a choice also lets
		// the menu open again.
		menu->popupOpen = false;
		CView::removed (parent);
	}

private:
	// Rows start 2 below the top edge: with the view's top at 100, row 1 spans 122 to 142.
	CRect rowRect (int32_t index) const
	{
		return CRect (viewSize.left + 2., viewSize.top + 2. + index * kRowHeight, viewSize.right - 2.,
		              viewSize.top + 2. + (index + 1) * kRowHeight);
	}

	// The inverse of rowRect, by height alone: with the top at 100, y = 130 gives 28 / 20 = 1.4,
	// so row 1. Answers -1 above the first row or below the last.
	int32_t rowAt (const CPoint& where) const
	{
		const CCoord y = where.y - viewSize.top - 2.;
		// Tested before the cast, which rounds towards zero and would turn -1 / 20 into row 0.
		if (y < 0.)
			return -1;
		const auto row = static_cast<int32_t> (y / kRowHeight);
		return row < menu->getNbEntries () ? row : -1;
	}

	// A counted reference, so the menu outlives its open list.
	SharedPointer<COptionMenu> menu;
	COptionMenu::Callback callback;
	int32_t hoverRow {-1};
};

COptionMenu::COptionMenu (const CRect& size, IControlListener* listener, int32_t tag)
: CControl (size, listener, tag),
  font (kNormalFont)
{}

// A null title becomes an empty one, and an index outside the list appends. The list keeps its own
// reference to the item, so the returned pointer stays valid while the entry is in it.
CMenuItem* COptionMenu::addEntry (UTF8StringPtr title, int32_t index, int32_t itemFlags)
{
	auto item = makeOwned<CMenuItem> (title ? title : "", itemFlags);
	if (index < 0 || index >= getNbEntries ())
		entries.push_back (item);
	else
		entries.insert (entries.begin () + index, item);
	// The control's value is the entry index, so three entries give a maximum of 2.
	setMax (static_cast<float> (std::max (0, getNbEntries () - 1)));
	return item;
}

bool COptionMenu::removeAllEntry ()
{
	entries.clear ();
	currentIndex = -1;
	setMax (0.f);
	return true;
}

CMenuItem* COptionMenu::getEntry (int32_t index) const
{
	return index >= 0 && index < getNbEntries () ? entries[index].get () : nullptr;
}

// An index without an entry changes nothing and answers false; index and control value otherwise
// change together.
bool COptionMenu::setCurrent (int32_t index)
{
	if (!getEntry (index))
		return false;
	currentIndex = index;
	setValue (static_cast<float> (index));
	return true;
}

bool COptionMenu::popup (CFrame* frame, const CPoint& frameLocation, const Callback& callback)
{
	if (!frame || entries.empty () || popupOpen)
		return false;
	CCoord width = kMinWidth;
	// The widest title decides: one of 75.3 needs 95.3 with padding on both sides, rounded up to
	// 96 below.
	for (const auto& item : entries)
		width = std::max (width, measureText (item->getTitle (), *font) + 2. * kTextPadding);
	// The extra 4 is the margin of 2 above and below the rows: three rows give 64.
	const CCoord height = getNbEntries () * kRowHeight + 4.;
	CRect area (frameLocation, CPoint (std::ceil (width), height));
	// Keep the list inside the frame's logical area where it fits.
	const CCoord frameWidth = frame->getViewSize ().getWidth () / frame->getZoom ();
	const CCoord frameHeight = frame->getViewSize ().getHeight () / frame->getZoom ();
	// Moves left by the overhang, but not past 0: a list from 700 to 850 in a width of 800 moves
	// by -50, while one from 100 to 1000 moves by only -100 and still sticks out on the right.
	if (area.right > frameWidth)
		area.offset (std::max (-area.left, frameWidth - area.right), 0.);
	if (area.bottom > frameHeight)
		area.offset (0., std::max (-area.top, frameHeight - area.bottom));
	auto* popupView = new OptionMenuPopup (area, this, callback);
	// The frame takes over the reference of the new view.
	frame->setModalView (popupView);
	// The frame did not take the view, so its reference is still ours to release.
	if (frame->getModalView () != popupView)
	{
		popupView->forget ();
		return false;
	}
	popupOpen = true;
	return true;
}

void COptionMenu::choose (int32_t index, const Callback& callback)
{
	// The callback may drop the last other reference to this menu, which is still needed for
	// valueChanged.
	SharedPointer<COptionMenu> keepAlive (this);
	// Set before the callback, so that getCurrent already answers the new entry there.
	setCurrent (index);
	if (callback)
		callback (this);
	valueChanged ();
}

} // namespace VSTGUI
