// The receiving side of the XDND protocol (version 5) for one window: file drops arrive as
// text/uri-list and reach the frame's drop targets as file paths.
#pragma once

#include "gui/cpoint.h"
#include "gui/dragging.h"

#include <xcb/xcb.h>

namespace VSTGUI {
class CFrame;
}

namespace VSTGUI::X11 {

class XdndTarget
{
public:
	XdndTarget (xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, CFrame& frame);

	void onClientMessage (const xcb_client_message_event_t& event);
	void onSelectionNotify (const xcb_selection_notify_event_t& event);

private:
	void onEnter (const xcb_client_message_event_t& event);
	void onPosition (const xcb_client_message_event_t& event);
	void onLeave ();
	void onDrop (const xcb_client_message_event_t& event);
	bool sourceOffersUriList (const xcb_client_message_event_t& event);
	void sendToSource (xcb_atom_t type, uint32_t data1, uint32_t data2, uint32_t data3, uint32_t data4);
	void finish (bool accepted);
	void reset ();

	xcb_connection_t* connection;
	xcb_window_t root;
	xcb_window_t window;
	CFrame& frame;

	struct Atoms
	{
		xcb_atom_t aware, enter, position, status, leave, drop, finished, selection, actionCopy, typeList, uriList,
		    property;
	} atoms;

	xcb_window_t source {0};
	bool offersUriList {false};
	bool entered {false};
	bool accepted {false};
	bool awaitingData {false};
	CPoint position; // window pixels
	CButtonState modifiers;
};

} // namespace VSTGUI::X11
