/*
 * Keeps a string and paints it over a rounded fill, marking the view dirty when the string
 * changes.
 */
#include "widgets/SimpleDisplay.h"

#include "gui/cdrawcontext.h"

using namespace VSTGUI;

SimpleDisplay::SimpleDisplay (const CRect& size, CControl*) : CView (size)
{
	setTransparency (true);
	// Leaves the mouse to whatever lies beneath the text.
	setMouseEnabled (false);
}

void SimpleDisplay::setText (const std::string& newText)
{
	if (newText == text)
		return;
	text = newText;
	setDirty (true);
}

void SimpleDisplay::draw (CDrawContext* context)
{
	// The default fill has alpha 0, so there is no background until setFillColor gives a visible
	// one.
	if (fillColor.alpha != 0)
	{
		context->setDrawMode (kAntiAliasing);
		context->setFillColor (fillColor);
		if (CGraphicsPath* path = context->createRoundRectGraphicsPath (getViewSize (), 4.))
		{
			context->drawGraphicsPath (path, CDrawContext::kPathFilled);
			path->forget ();
		}
	}
	if (!text.empty ())
	{
		context->setFontColor (textColor);
		if (font)
			context->setFont (font);
		context->drawString (text, getViewSize (), alignment, true);
	}
	setDirty (false);
}
