/*
 * Paints an almost opaque black rounded panel with a two-tone bar near its top, then has the
 * container draw its child views over it. Presses and wheel turns are offered to the children
 * first, and reported as handled whatever the children answer.
 */
#include "widgets/SettingsView.h"

#include "gui/cdrawcontext.h"

using namespace VSTGUI;

SettingsView::SettingsView (const CRect& size) : CViewContainer (size)
{
	setBackgroundColor (CColor (255, 255, 255, 0));
}

void SettingsView::drawRect (CDrawContext* context, const CRect& updateRect)
{
	const CRect& r = getViewSize ();
	context->saveGlobalState ();
	context->setDrawMode (kAntiAliasing);
	// Multiplied into the alpha already in force, so a fade set further up still applies.
	context->setGlobalAlpha (context->getGlobalAlpha () * 0.92f);
	context->setFillColor (CColor (0, 0, 0, 255));
	if (CGraphicsPath* path = context->createRoundRectGraphicsPath (r, 12.))
	{
		context->drawGraphicsPath (path, CDrawContext::kPathFilled);
		path->forget ();
	}
	const CRect bar (r.left + 8, r.top + 38, r.left + 8 + (r.getWidth () - 16), r.top + 46);
	context->setFillColor (CColor (52, 52, 52, 255));
	context->drawRect (bar, kDrawFilled);
	// The bar inset by 380 on both sides: on a 600-wide page the insets cross, leaving x 212..388.
	CRect middle (bar.left + 380, bar.top, bar.right - 380, bar.bottom);
	middle.normalize ();
	context->setFillColor (CColor (92, 92, 92, 255));
	context->drawRect (middle, kDrawFilled);
	// Restored before the children draw; otherwise the 0.92 alpha would dim the controls as well.
	context->restoreGlobalState ();
	CViewContainer::drawRect (context, updateRect);
}

CMouseEventResult SettingsView::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	CViewContainer::onMouseDown (where, buttons);
	return kMouseEventHandled;
}

bool SettingsView::onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                            const CButtonState& buttons)
{
	CViewContainer::onWheel (where, axis, distance, buttons);
	return true;
}
