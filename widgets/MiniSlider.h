// The small horizontal slider of the settings page: a handle on a track, dragged or clicked into
// place, Control-click for the middle. Each change is a whole edit gesture for the host.
#pragma once

#include "gui/ccolor.h"
#include "gui/ccontrol.h"

class MiniSlider : public VSTGUI::CControl
{
public:
	static constexpr int32_t kHandleWidth = 6;

	MiniSlider (const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag);
	VSTGUI::CView* newCopy () const override { return new MiniSlider (*this); }

	/** A display update, never reported; NaN and values outside 0..1 are ignored. */
	void setValue (float value) override;
	const VSTGUI::CRect& getHandleRect () const { return handleRect; }

	void draw (VSTGUI::CDrawContext* context) override;
	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseMoved (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseUp (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

private:
	double travel () const;
	void placeHandle (double left);
	void report ();

	double lastX {0.};
	VSTGUI::CColor trackColor {255, 255, 255, 255};
	VSTGUI::CColor innerColor {241, 241, 241, 255};
	VSTGUI::CColor handleColor {196, 196, 196, 255};
	VSTGUI::CRect handleRect;
};
