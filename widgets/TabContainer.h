// The editor's header: a container of pages, one shown at a time when tab buttons are attached,
// with a horizontal separator line. The editor attaches no tab buttons, so its single page (the
// sequencer) and the header's other children stay visible whatever tab is selected.
#pragma once

#include "gui/ccontrol.h"
#include "gui/cviewcontainer.h"

#include <vector>

class TabContainer : public VSTGUI::CViewContainer
{
public:
	explicit TabContainer (const VSTGUI::CRect& size);

	/** Adds view as a child and as the next page. */
	void addTabbedView (VSTGUI::CView* view);
	/** Adds control as a child and as the next page's tab button. */
	void addTabButton (VSTGUI::CControl* button);
	/** Shows page index and lights its button; nothing without tab buttons or out of range. */
	void selectTab (int32_t index);
	void setSeparatorY (double y) { separatorY = y; }

	int32_t getCurrentTabIndex () const { return currentTabIndex; }
	double getSeparatorY () const { return separatorY; }

	void drawRect (VSTGUI::CDrawContext* context, const VSTGUI::CRect& updateRect) override;

private:
	void switchToPage (int32_t index);

	std::vector<VSTGUI::CView*> pages;         // also children
	std::vector<VSTGUI::CControl*> tabButtons; // also children
	int32_t currentTabIndex {0};
	double separatorY {40.};
};
