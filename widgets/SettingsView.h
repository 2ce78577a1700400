// The settings page: a dark rounded panel over the whole editor with its own controls. While it
// shows, it takes every click and wheel notch, so nothing reaches the panel beneath it.
#pragma once

#include "gui/cviewcontainer.h"

class SettingsView : public VSTGUI::CViewContainer
{
public:
	explicit SettingsView (const VSTGUI::CRect& size);

	void drawRect (VSTGUI::CDrawContext* context, const VSTGUI::CRect& updateRect) override;
	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	bool onWheel (const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
	              const VSTGUI::CButtonState& buttons) override;
};
