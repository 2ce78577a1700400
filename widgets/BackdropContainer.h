// A transparent container that remembers the pixels drawn beneath it. While nothing beneath has
// changed, redrawing its children (the scope traces, 50 times a second) puts back those pixels in
// one copy instead of drawing the panel background and the circles behind them again.
#pragma once

#include "gui/cviewcontainer.h"

#include <cairo.h>

class BackdropContainer : public VSTGUI::CViewContainer
{
public:
	explicit BackdropContainer (const VSTGUI::CRect& size);
	~BackdropContainer () override;

	/** Whether the pixels beneath are kept for drawing at this context's scales. */
	bool hasBackdrop (const VSTGUI::CDrawContext& context) const;

	bool coversRect (const VSTGUI::CRect& rect, const VSTGUI::CDrawContext& context) const override;
	void parentAreaInvalidated (const VSTGUI::CRect& rect) override;
	void invalidRect (const VSTGUI::CRect& rect) override;
	void drawRect (VSTGUI::CDrawContext* context, const VSTGUI::CRect& updateRect) override;

private:
	void dropBackdrop ();

	cairo_surface_t* backdrop {nullptr};
	VSTGUI::SharedPointer<VSTGUI::CBitmap> backdropBitmap;
	double backdropScale {0.};
	double backdropBitmapScale {0.};
	bool invalidatingItself {false};
};
