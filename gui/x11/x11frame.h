// The X11 window of a frame: an xcb child window of the host's window, served from the run loop.
#pragma once

#include "gui/platformframe.h"
#include "gui/x11/runloop.h"

namespace VSTGUI {
class CFrame;
}

namespace VSTGUI::X11 {

/** Answers null when there is no run loop, no X server, or the parent window does not exist.
    The window lives until the frame calls onFrameClosed. */
IPlatformFrame* createFrameWindow (CFrame& frame, uint32_t parentWindow, const CRect& size,
                                   const SharedPointer<IRunLoop>& runLoop);

/** The xcb window id of a frame's window, for tests and embedding hosts; 0 without one. */
uint32_t getFrameWindowId (const IPlatformFrame* platformFrame);

} // namespace VSTGUI::X11
