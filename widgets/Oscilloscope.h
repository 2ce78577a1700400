// A scrolling envelope trace of one output channel. Scope bytes from the processor are reduced
// to one peak per window of samples, smoothed, and kept one point per pixel column, newest at
// the right. A 20 ms timer redraws the view, but only when the trace changed: a flat trace that
// stays flat (silence) costs no redraws.
#pragma once

#include "engine/CParamSmooth.h"
#include "gui/ccolor.h"
#include "gui/cview.h"
#include "gui/cvstguitimer.h"
#include "widgets/TraceCanvas.h"

#include <array>

class Oscilloscope : public VSTGUI::CView
{
public:
	static constexpr int32_t kCapacity = 1600; // points: more than the widest view
	static constexpr int32_t kDefaultWindowLength = 176;

	explicit Oscilloscope (const VSTGUI::CRect& size);
	~Oscilloscope () override;
	Oscilloscope (const Oscilloscope&) = delete;
	Oscilloscope& operator= (const Oscilloscope&) = delete;

	/** Takes count signed scope bytes, oldest first; a partial window carries over. */
	void process (const int8_t* samples, int32_t count);
	/** Appends one envelope point, dropping the oldest once the view's width is full. */
	void addValues (float peak);

	/** Samples reduced into one point; below 1 counts as 1. */
	void setWindowLength (int32_t length) { windowLength = length < 1 ? 1 : length; }
	int32_t getWindowLength () const { return windowLength; }
	void setTraceColor (const VSTGUI::CColor& color) { traceColor = color; }
	void setGridColor (const VSTGUI::CColor& color) { gridColor = color; }

	int32_t getPointCount () const { return pointCount; }
	float getPoint (int32_t index) const { return index >= 0 && index < pointCount ? peaks[size_t (index)] : 0.f; }
	int32_t getWindowCount () const { return windowCount; }
	const CParamSmooth& getSmoother () const { return peakSmoother; }
	/** Whether the next timer tick will ask for a redraw. */
	bool needsRedraw () const;

	void draw (VSTGUI::CDrawContext* context) override;
	VSTGUI::CMessageResult notify (VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;

private:
	int32_t columns () const;
	/** Full width and every point on the centre line: shifting it draws the same picture. */
	bool isFlat () const;
	int32_t pixelsFromCentre (float value) const;
	void drawGrid (VSTGUI::CDrawContext* context);
	void drawTrace (VSTGUI::CDrawContext* context);

	float peak {0.f};
	std::array<float, kCapacity> peaks {};
	int32_t pointCount {0};
	int32_t windowLength {kDefaultWindowLength};
	int32_t windowCount {0};
	VSTGUI::CColor traceColor {12, 255, 4, 255};
	VSTGUI::CColor gridColor {127, 127, 127, 255};
	CParamSmooth peakSmoother {4., 44100.};
	VSTGUI::SharedPointer<VSTGUI::CVSTGUITimer> refreshTimer;
	bool pointsChanged {false};
	bool drawnFlat {false};
	TraceCanvas canvas;
};
