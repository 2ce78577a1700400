// The test's own side of the X server: a host window to embed into, synthetic pointer input
// (XTest), an XDND source, and a pump that serves the plug-in's run loop while waiting.
#pragma once

#include "host/RunLoop.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ondrel3::guitest {

class XTestSession
{
public:
	XTestSession ();
	~XTestSession ();
	XTestSession (const XTestSession&) = delete;
	XTestSession& operator= (const XTestSession&) = delete;

	bool connected () const { return connection != nullptr; }
	xcb_connection_t* get () const { return connection; }
	xcb_window_t root () const { return screen->root; }

	/** A mapped top-level window at the top-left corner of the screen, as a host window. */
	xcb_window_t createHostWindow (uint16_t width, uint16_t height);
	xcb_atom_t atom (const char* name);
	std::vector<uint32_t> readProperty32 (xcb_window_t window, const char* name);
	bool isViewable (xcb_window_t window);
	bool geometry (xcb_window_t window, uint16_t& width, uint16_t& height);
	std::vector<xcb_window_t> children (xcb_window_t window);

	void movePointer (int16_t x, int16_t y);
	void pressButton (uint8_t button);
	void releaseButton (uint8_t button);
	void pressKey (uint8_t keycode);
	void releaseKey (uint8_t keycode);
	/** The keycode of a keysym in the server's keyboard map, 0 if none. */
	uint8_t keycodeOf (uint32_t keysym);
	/** The pixel at (x, y) of a window, as 0xRRGGBB. */
	uint32_t pixel (xcb_window_t window, int16_t x, int16_t y);

	/** Serves the run loop (events, 16 ms of timers) and this session's events until done() or timeout. */
	bool pumpUntil (ondrel3::host::RunLoop& loop, const std::function<bool ()>& done, int timeoutMs = 3000);
	/** Events of this session's connection go here while pumping. */
	std::function<void (xcb_generic_event_t*)> onEvent;

private:
	xcb_connection_t* connection {nullptr};
	xcb_screen_t* screen {nullptr};
	std::vector<xcb_window_t> windows;
};

/** Another application dragging a text/uri-list over a window, speaking XDND to it. */
class XdndDragSource
{
public:
	XdndDragSource (XTestSession& session, xcb_window_t target);
	~XdndDragSource ();
	XdndDragSource (const XdndDragSource&) = delete;
	XdndDragSource& operator= (const XdndDragSource&) = delete;

	/** Enter and move to (x, y) of the target; answers the target's status (1 accepted, 0 refused,
	    -1 no answer). */
	int hover (ondrel3::host::RunLoop& loop, int16_t x, int16_t y);
	/** Drops list (served when the target asks for the selection); answers XdndFinished's success
	    flag (-1 when none came). */
	int drop (ondrel3::host::RunLoop& loop, const std::string& list, int timeoutMs = 3000);

private:
	void send (const char* type, uint32_t d1, uint32_t d2, uint32_t d3 = 0, uint32_t d4 = 0);
	void onEvent (xcb_generic_event_t* event);

	XTestSession& x;
	xcb_window_t target;
	xcb_window_t source {0};
	std::string list;
	int status {-1};
	int finished {-1};
};

} // namespace ondrel3::guitest
