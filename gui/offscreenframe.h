// A frame shown in memory instead of a window: it is invalidated and painted exactly as a window
// would be (on the run loop's 16 ms tick, or at flush), into an image nobody sees. For drawing and
// measuring an editor without an X server: snapshots, benchmarks, tests.
#pragma once

#include "gui/offscreen.h"
#include "gui/platformframe.h"
#include "gui/x11/runloop.h"

#include <cstdint>

namespace VSTGUI {

class CFrame;

/** Passed to CFrame::open: show the frame offscreen. Without a run loop it paints only on flush. */
struct OffscreenFrameConfig : public IPlatformFrameConfig
{
	SharedPointer<X11::IRunLoop> runLoop;
};

/** What an offscreen frame has painted since it opened. */
struct OffscreenPaintStats
{
	int64_t paints {0}; // paint passes that drew something
	double pixels {0.}; // window pixels drawn in all
};

IPlatformFrame* createOffscreenFrame (CFrame& frame, const CRect& size, const SharedPointer<X11::IRunLoop>& runLoop);

/** The statistics of a frame opened offscreen; zeros for any other platform frame. */
OffscreenPaintStats getOffscreenPaintStats (const IPlatformFrame* platformFrame);

} // namespace VSTGUI
