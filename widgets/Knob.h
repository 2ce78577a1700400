// The rotary control of the main panel: one frame of a vertical film strip, edited by vertical
// drag (relative to the press), the wheel, or a reset gesture (Control-click or double click).
// It works on an integer-scaled position 0..range and reports position / range to its listener.
#pragma once

#include "gui/ccontrol.h"

#include <functional>

class Knob : public VSTGUI::CControl
{
public:
	using ClickCallback = std::function<void (VSTGUI::CControl*)>;

	Knob (const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, VSTGUI::CBitmap* knobPix);
	Knob (const Knob& other);
	VSTGUI::CView* newCopy () const override { return new Knob (*this); }

	/** Frames are squares as wide as the strip; a strip no taller than wide keeps one frame. */
	void setKnobPix (VSTGUI::CBitmap* bitmap);
	/** A host-side update: never reported back. Values outside 0..1 (and NaN) are ignored. */
	void setValue (float value) override;
	/** Outside 0..1 becomes 0.5. */
	void setDefaultValue (float value) override;
	/** Position units over the full travel; below 1 is refused. */
	void setRange (int32_t newRange);
	/** A full sweep takes this many pixels of vertical drag; below 1 is refused. */
	void setAccelerator (int32_t pixels);
	/** Called with the knob on a left-button press, before any value change. */
	void setClickCallback (ClickCallback callback) { clickCallback = std::move (callback); }

	void draw (VSTGUI::CDrawContext* context) override;
	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseUp (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	VSTGUI::CMouseEventResult onMouseMoved (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	bool onWheel (const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
	              const VSTGUI::CButtonState& buttons) override;

	int32_t getCurrentFrame () const { return currentFrame; }
	int32_t getLastFrame () const { return lastFrame; }
	int32_t getFrameSize () const { return frameSize; }
	double getAccelerator () const { return accelerator; }
	double getPosition () const { return position; }

private:
	void updateFrame ();
	void reportValue ();
	void moveTo (double newPosition);
	int32_t relativeY (const VSTGUI::CPoint& where) const;

	VSTGUI::SharedPointer<VSTGUI::CBitmap> knobPix;
	int32_t lastFrame {0};
	int32_t currentFrame {0};
	int32_t frameSize {64};
	int32_t lastY {0};
	int32_t range {100};
	double position {0.};
	double accelerator {100. / 128.};
	float normValue {0.f};
	float lastSentValue {-1.f};
	ClickCallback clickCallback;
};
