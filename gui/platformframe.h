// What a frame needs from the window system it is shown in.
#pragma once

#include "gui/crect.h"

namespace VSTGUI {

enum class PlatformType
{
	kHWND,
	kNSView,
	kX11EmbedWindowID,
	kDefaultNative = kX11EmbedWindowID,
};

/** Extra settings for CFrame::open, such as the run loop to use. */
struct IPlatformFrameConfig
{
	virtual ~IPlatformFrameConfig () = default;
};

class IPlatformFrame
{
protected:
	virtual ~IPlatformFrame () = default;

public:
	/** The frame is done with the window: destroy it now, or after the event being handled. */
	virtual void onFrameClosed () = 0;
	/** rect in window pixels. */
	virtual void invalidRect (const CRect& rect) = 0;
	/** New window size in pixels (origin ignored). */
	virtual bool setSize (const CRect& size) = 0;
	/** Draws what is invalid now instead of at the next event or tick. */
	virtual void flush () = 0;
};

} // namespace VSTGUI
