#include "widgets/Oscilloscope.h"

#include "gui/cdrawcontext.h"

#include <algorithm>
#include <cstring>

using namespace VSTGUI;

namespace {
constexpr uint32_t kRefreshMs = 20;
const CColor kEdgeColor {10, 10, 10, 255};
const CColor kSoftEdgeColor {10, 10, 10, 128};
} // namespace

Oscilloscope::Oscilloscope (const CRect& size) : CView (size)
{
	setTransparency (true);
	setMouseEnabled (false);
	peakSmoother.init (1., 44100.);
	refreshTimer = makeOwned<CVSTGUITimer> (this, kRefreshMs, true);
}

Oscilloscope::~Oscilloscope ()
{
	refreshTimer->stop ();
	refreshTimer = nullptr;
}

void Oscilloscope::process (const int8_t* samples, int32_t count)
{
	if (!samples)
		return;
	for (int32_t i = 0; i < count; ++i)
	{
		// A window closes only when the next sample arrives.
		if (windowCount >= windowLength)
		{
			addValues (peak);
			peak = 0.f;
			windowCount = 0;
		}
		const float v = float (samples[i]) / 128.f;
		if (v > peak)
			peak = v;
		++windowCount;
	}
}

int32_t Oscilloscope::columns () const
{
	return std::clamp (int32_t (getWidth ()), 0, kCapacity);
}

void Oscilloscope::addValues (float newPeak)
{
	const int32_t width = columns ();
	if (width == 0)
		return;
	if (pointCount >= width)
	{
		std::memmove (peaks.data (), peaks.data () + 1, sizeof (float) * size_t (width - 1));
		pointCount = width - 1;
	}
	peaks[size_t (pointCount++)] = float (peakSmoother.process (newPeak));
	pointsChanged = true;
}

int32_t Oscilloscope::pixelsFromCentre (float value) const
{
	return int32_t (value * float (getHeight ()) * 0.5f);
}

bool Oscilloscope::isFlat () const
{
	if (pointCount < columns ())
		return false;
	for (int32_t i = 0; i < pointCount; ++i)
		if (pixelsFromCentre (peaks[size_t (i)]) != 0)
			return false;
	return true;
}

bool Oscilloscope::needsRedraw () const
{
	return pointsChanged && !(drawnFlat && isFlat ());
}

CMessageResult Oscilloscope::notify (CBaseObject* sender, IdStringPtr message)
{
	if (sender == refreshTimer.get () && message == CVSTGUITimer::kMsgTimer)
	{
		if (needsRedraw ())
			invalid ();
		pointsChanged = false;
		return kMessageNotified;
	}
	return CView::notify (sender, message);
}

void Oscilloscope::drawGrid (CDrawContext* context)
{
	if (gridColor.alpha == 0)
		return;
	const CRect& r = getViewSize ();
	const auto h = int32_t (getHeight ());
	context->setFrameColor (gridColor);
	for (int32_t y : {h / 2, h / 4, 3 * (h / 4)})
		context->drawLine (CPoint (r.left, r.top + y), CPoint (r.right, r.top + y));
}

// Per point, oldest first: every fourth column a faint glow band 2m high around the centre line;
// a 1 x 2 dot m above and m below it, the alpha rising from 155 at the oldest point to just below
// 255 at the newest; a dark edge under the lower dot. Drawn into the trace canvas at the device
// resolution and put on the panel as one bitmap.
void Oscilloscope::drawTrace (CDrawContext* context)
{
	const double centre = int32_t (getHeight ()) / 2;
	canvas.begin (getWidth (), getHeight (), context->getScaleFactor ());
	CColor glow = traceColor;
	glow.alpha = 32;
	CColor dot = traceColor;
	for (int32_t i = 0; i < pointCount; ++i)
	{
		const int32_t m = pixelsFromCentre (peaks[size_t (i)]);
		if (i % 4 == 0)
			canvas.fill (i, centre - m, i + 4, centre + m, glow);
		dot.alpha = uint8_t (i * 100 / pointCount + 155);
		canvas.fill (i, centre - m, i + 1, centre - m + 2, dot);
		canvas.fill (i, centre + m, i + 1, centre + m + 2, dot);
		canvas.fill (i, centre + m + 2, i + 1, centre + m + 3, kEdgeColor);
		canvas.fill (i, centre + m + 1, i + 1, centre + m + 2, kSoftEdgeColor);
	}
	context->drawBitmap (canvas.finish (), getViewSize ());
}

void Oscilloscope::draw (CDrawContext* context)
{
	CView::draw (context);
	drawGrid (context);
	drawTrace (context);
	drawnFlat = isFlat ();
	setDirty (false);
}
