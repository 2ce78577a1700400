/*
 * Stands in for a window by collecting invalid areas in a back buffer and painting the frame into
 * it, on a timer tick or an explicit flush. Both routes go through flush, which also keeps the
 * paint statistics.
 */
#include "gui/offscreenframe.h"

#include "gui/backbuffer.h"
#include "gui/cframe.h"

#include <cmath>

namespace VSTGUI {

namespace {
constexpr uint64_t kPaintIntervalMs = 16; // as a window paints
}

class OffscreenWindow : public IPlatformFrame, public X11::ITimerHandler
{
public:
	OffscreenWindow (CFrame& frame, const CRect& size, const SharedPointer<X11::IRunLoop>& runLoop)
	: frame (frame),
	  runLoop (runLoop)
	{
		setSize (size);
		if (runLoop)
			runLoop->registerTimer (kPaintIntervalMs, this);
	}

	void onFrameClosed () override
	{
		// The loop holds a plain pointer to this object, so it must be unregistered before the
		// delete.
		if (runLoop)
			runLoop->unregisterTimer (this);
		delete this;
	}
	void invalidRect (const CRect& rect) override { buffer.invalidate (rect); }
	bool setSize (const CRect& size) override
	{
		buffer.resize (int (std::lround (size.getWidth ())), int (std::lround (size.getHeight ())));
		return true;
	}
	void flush () override
	{
		const auto painted = buffer.paint (frame);
		// A pass counts once however many areas it drew: areas of 10 x 10 and 20 x 5 add one paint
		// and 200 pixels.
		if (!painted.empty ())
			++stats.paints;
		for (const CRect& area : painted)
			stats.pixels += area.getWidth () * area.getHeight ();
	}
	void onTimer () override { flush (); }

	OffscreenPaintStats stats;

private:
	// Private, so the object can end only through onFrameClosed.
	~OffscreenWindow () override = default;

	CFrame& frame;
	SharedPointer<X11::IRunLoop> runLoop;
	BackBuffer buffer;
};

IPlatformFrame* createOffscreenFrame (CFrame& frame, const CRect& size, const SharedPointer<X11::IRunLoop>& runLoop)
{
	return new OffscreenWindow (frame, size, runLoop);
}

OffscreenPaintStats getOffscreenPaintStats (const IPlatformFrame* platformFrame)
{
	const auto* window = dynamic_cast<const OffscreenWindow*> (platformFrame);
	return window ? window->stats : OffscreenPaintStats ();
}

} // namespace VSTGUI
