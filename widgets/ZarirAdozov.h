// A running light: one of 32 frames of a film strip, chosen by the sequencer step playing.
#pragma once

#include "gui/cview.h"

class ZarirAdozov : public VSTGUI::CView
{
public:
	static constexpr int32_t kSteps = 32;

	ZarirAdozov (const VSTGUI::CRect& size, VSTGUI::CBitmap* bitmap);

	/** The step modulo 32 (so -1, no step yet, shows the last frame); redraws when it moves. */
	void setStep (int32_t step);
	int32_t getStep () const { return stepIndex; }

	void draw (VSTGUI::CDrawContext* context) override;

private:
	VSTGUI::SharedPointer<VSTGUI::CBitmap> chaserBitmap;
	int32_t frameHeight {0};
	int32_t stepIndex {0};
};
