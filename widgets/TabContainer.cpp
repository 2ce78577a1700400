/*
 * Keeps pages and their buttons in two parallel lists, where the same index joins a page to its
 * button. selectTab checks the index against the buttons, has switchToPage show the page and clear
 * the other buttons, then lights the chosen one. drawRect reads the resulting index to leave a gap
 * in the separator at that button.
 */
#include "widgets/TabContainer.h"

#include "gui/cdrawcontext.h"

using namespace VSTGUI;

TabContainer::TabContainer (const CRect& size) : CViewContainer (size) {}

void TabContainer::addTabbedView (CView* view)
{
	if (!view)
		return;
	// A page is not hidden on being added; that waits for a switch.
	pages.push_back (view);
	addView (view);
}

void TabContainer::addTabButton (CControl* button)
{
	if (!button)
		return;
	tabButtons.push_back (button);
	addView (button);
}

void TabContainer::selectTab (int32_t index)
{
	if (tabButtons.empty () || index < 0 || index >= int32_t (tabButtons.size ()))
		return;
	switchToPage (index);
	tabButtons[size_t (index)]->setValue (1.f);
}

void TabContainer::switchToPage (int32_t index)
{
	if (pages.empty ())
		return;
	currentTabIndex = index;
	if (index >= int32_t (pages.size ()))
		return;
	for (CView* page : pages)
		page->setVisible (false);
	pages[size_t (index)]->setVisible (true);
	for (size_t i = 0; i < tabButtons.size (); ++i)
		if (int32_t (i) != index)
			tabButtons[i]->setValue (0.f);
	invalid ();
}

void TabContainer::drawRect (CDrawContext* context, const CRect& updateRect)
{
	// Children are drawn first so that the line lies on top of them.
	CViewContainer::drawRect (context, updateRect);
	const CRect& size = getViewSize ();
	const double y = size.top + separatorY;
	context->saveGlobalState ();
	context->setFrameColor (CColor (255, 255, 255, 255));
	context->setLineWidth (1.);
	const CControl* current = currentTabIndex >= 0 && currentTabIndex < int32_t (tabButtons.size ())
	                              ? tabButtons[size_t (currentTabIndex)]
	                              : nullptr;
	const double gapWidth = current ? current->getWidth () : 0.;
	if (current && gapWidth != 0.)
	{
		const double x = size.left + current->getViewSize ().left;
		context->drawLine (CPoint (size.left, y), CPoint (x, y));
		context->drawLine (CPoint (x + gapWidth, y), CPoint (size.right, y));
	}
	else
	{
		context->drawLine (CPoint (size.left, y), CPoint (size.right, y));
	}
	context->restoreGlobalState ();
}
