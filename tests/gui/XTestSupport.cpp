/*
 * Plays the user and the drag source against a real X server, so that windows under test get
 * genuine input and protocol messages. The session owns one connection, the host windows made on
 * it and a single event hook. Requests are flushed at once, but their effects show only after
 * pumpUntil has let the tested run loop and this connection take turns on the same thread. The
 * drag source borrows the session, takes its event hook for as long as it lives, and expects hover
 * before drop.
 */
#include "XTestSupport.h"

#include "gui/x11/atoms.h"

#include <xcb/xtest.h>

namespace ondrel3::guitest {

XTestSession::XTestSession ()
{
	int screenNumber = 0;
	// A null name makes xcb use the DISPLAY environment variable, which may also select the
	// screen.
	connection = xcb_connect (nullptr, &screenNumber);
	if (xcb_connection_has_error (connection))
	{
		// xcb returns an object even when connecting failed, and it still has to be released. The
		// null pointer left behind tells the destructor that there is nothing to clean up.
		xcb_disconnect (connection);
		connection = nullptr;
		return;
	}
	auto it = xcb_setup_roots_iterator (xcb_get_setup (connection));
	// The iterator starts at screen 0, so it takes as many steps as the screen number: none for
	// ":0.0", one for ":0.1".
	for (int i = 0; i < screenNumber; ++i)
		xcb_screen_next (&it);
	screen = it.data;
}

XTestSession::~XTestSession ()
{
	if (!connection)
		return;
	for (auto window : windows)
		xcb_destroy_window (connection, window);
	xcb_flush (connection);
	xcb_disconnect (connection);
}

xcb_window_t XTestSession::createHostWindow (uint16_t width, uint16_t height)
{
	const xcb_window_t window = xcb_generate_id (connection);
	// xcb expects the values in ascending order of their mask bits: background, override-redirect,
	// event mask. The 1 keeps a window manager from moving or framing the window, so it stays at
	// the root's origin and window positions equal root positions.
	const uint32_t values[] = {screen->black_pixel, 1, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
	xcb_create_window (connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
	                   XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
	                   XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
	xcb_map_window (connection, window);
	xcb_flush (connection);
	windows.push_back (window);
	return window;
}

xcb_atom_t XTestSession::atom (const char* name)
{
	return VSTGUI::X11::internAtom (connection, name);
}

std::vector<uint32_t> XTestSession::readProperty32 (xcb_window_t window, const char* name)
{
	// Reads at most 64 units of 32 bits; a longer property is cut there.
	auto cookie = xcb_get_property (connection, 0, window, atom (name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
	xcb_get_property_reply_t* reply = xcb_get_property_reply (connection, cookie, nullptr);
	std::vector<uint32_t> values;
	// A property that does not exist is answered with format 0, so it gives an empty list just
	// like a failed request.
	if (reply && reply->format == 32)
	{
		const auto* data = static_cast<const uint32_t*> (xcb_get_property_value (reply));
		// The length is in bytes, so 8 bytes make two values.
		values.assign (data, data + xcb_get_property_value_length (reply) / 4);
	}
	std::free (reply);
	return values;
}

bool XTestSession::isViewable (xcb_window_t window)
{
	auto cookie = xcb_get_window_attributes (connection, window);
	xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply (connection, cookie, nullptr);
	// Viewable means that the window and all its ancestors are mapped; a mapped child of an
	// unmapped parent gives false. So does a window that no longer exists.
	const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
	std::free (reply);
	return viewable;
}

bool XTestSession::geometry (xcb_window_t window, uint16_t& width, uint16_t& height)
{
	xcb_get_geometry_reply_t* reply =
	    xcb_get_geometry_reply (connection, xcb_get_geometry (connection, window), nullptr);
	// On failure the two outputs keep whatever the caller had in them.
	if (!reply)
		return false;
	width = reply->width;
	height = reply->height;
	std::free (reply);
	return true;
}

std::vector<xcb_window_t> XTestSession::children (xcb_window_t window)
{
	xcb_query_tree_reply_t* reply = xcb_query_tree_reply (connection, xcb_query_tree (connection, window), nullptr);
	std::vector<xcb_window_t> result;
	if (reply)
	{
		// The server lists children from the bottom of the stack to the top. The array belongs to
		// the reply, so it is copied before the reply is freed.
		const xcb_window_t* list = xcb_query_tree_children (reply);
		result.assign (list, list + xcb_query_tree_children_length (reply));
	}
	std::free (reply);
	return result;
}

void XTestSession::movePointer (int16_t x, int16_t y)
{
	// The detail of 0 makes the position absolute, measured from the root window.
	xcb_test_fake_input (connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, x, y, 0);
	xcb_flush (connection);
}

void XTestSession::pressButton (uint8_t button)
{
	// A button event carries no position of its own and acts where the pointer is, so movePointer
	// has to come first.
	xcb_test_fake_input (connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
	xcb_flush (connection);
}

void XTestSession::releaseButton (uint8_t button)
{
	xcb_test_fake_input (connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
	xcb_flush (connection);
}

void XTestSession::pressKey (uint8_t keycode)
{
	xcb_test_fake_input (connection, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
	xcb_flush (connection);
}

void XTestSession::releaseKey (uint8_t keycode)
{
	xcb_test_fake_input (connection, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
	xcb_flush (connection);
}

// Searches the keyboard mapping for the first key that carries the symbol in any column. The
// column is not reported, so the caller does not learn whether a modifier is needed. The answer 0
// means not found, which is unambiguous because X keycodes start at 8.
uint8_t XTestSession::keycodeOf (uint32_t keysym)
{
	const xcb_setup_t* setup = xcb_get_setup (connection);
	const uint8_t first = setup->min_keycode;
	const int count = setup->max_keycode - first + 1;
	auto cookie = xcb_get_keyboard_mapping (connection, first, static_cast<uint8_t> (count));
	xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply (connection, cookie, nullptr);
	uint8_t found = 0;
	if (reply)
	{
		const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms (reply);
		const int perCode = reply->keysyms_per_keycode;
		// The table is flat, with perCode symbols for each key. With a first keycode of 8 and 7
		// symbols per key, a match at index 211 is key 30, column 1, so keycode 38.
		for (int code = 0; code < count && !found; ++code)
			for (int i = 0; i < perCode; ++i)
				if (syms[code * perCode + i] == keysym)
				{
					found = static_cast<uint8_t> (first + code);
					break;
				}
	}
	std::free (reply);
	return found;
}

uint32_t XTestSession::pixel (xcb_window_t window, int16_t x, int16_t y)
{
	auto cookie = xcb_get_image (connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0u);
	xcb_get_image_reply_t* reply = xcb_get_image_reply (connection, cookie, nullptr);
	// Successful reads are masked to 24 bits, so this value can only mean failure.
	uint32_t value = 0xffffffff;
	if (reply && xcb_get_image_data_length (reply) >= 4)
		value = *reinterpret_cast<const uint32_t*> (xcb_get_image_data (reply)) & 0xffffff;
	std::free (reply);
	return value;
}

bool XTestSession::pumpUntil (ondrel3::host::RunLoop& loop, const std::function<bool ()>& done, int timeoutMs)
{
	const auto deadline = std::chrono::steady_clock::now () + std::chrono::milliseconds (timeoutMs);
	while (std::chrono::steady_clock::now () < deadline)
	{
		loop.dispatchReadyEvents ();
		// Each pass hands the loop's timers 16 ms but sleeps for only about 2, so timers may run
		// ahead of the wall clock that the timeout is measured with.
		loop.advance (16);
		while (xcb_generic_event_t* event = xcb_poll_for_event (connection))
		{
			if (onEvent)
				onEvent (event);
			// The event is freed right after the hook returns, so the hook must not keep the
			// pointer.
			std::free (event);
		}
		if (done ())
			return true;
		std::this_thread::sleep_for (std::chrono::milliseconds (2));
	}
	// One last look, so a condition met during the final sleep still counts and a timeout of 0
	// tests it once.
	return done ();
}

XdndDragSource::XdndDragSource (XTestSession& session, xcb_window_t target) : x (session), target (target)
{
	xcb_connection_t* c = x.get ();
	source = xcb_generate_id (c);
	// The window is never mapped; it only serves as the drag's identity. An input-only window must
	// have depth 0 and no border.
	xcb_create_window (c, 0, source, x.root (), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0,
	                   nullptr);
	// Owning the selection makes the server send the target's request for the data to this window.
	xcb_set_selection_owner (c, source, x.atom ("XdndSelection"), XCB_CURRENT_TIME);
	x.onEvent = [this] (xcb_generic_event_t* event) { onEvent (event); };
}

XdndDragSource::~XdndDragSource ()
{
	// The hook captures this object and would be left dangling in the session.
	x.onEvent = nullptr;
	xcb_destroy_window (x.get (), source);
	xcb_flush (x.get ());
}

void XdndDragSource::send (const char* type, uint32_t d1, uint32_t d2, uint32_t d3, uint32_t d4)
{
	xcb_client_message_event_t message {};
	message.response_type = XCB_CLIENT_MESSAGE;
	message.format = 32;
	message.window = target;
	message.type = x.atom (type);
	// XDND messages to the target carry the source window in the first slot, so callers supply
	// only the other four.
	message.data.data32[0] = source;
	message.data.data32[1] = d1;
	message.data.data32[2] = d2;
	message.data.data32[3] = d3;
	message.data.data32[4] = d4;
	xcb_send_event (x.get (), 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*> (&message));
	xcb_flush (x.get ());
}

void XdndDragSource::onEvent (xcb_generic_event_t* event)
{
	// The top bit marks events sent by another client, as the XDND replies are, and has to be
	// masked off before comparing types.
	const int type = event->response_type & 0x7f;
	if (type == XCB_CLIENT_MESSAGE)
	{
		auto* message = reinterpret_cast<xcb_client_message_event_t*> (event);
		if (message->type == x.atom ("XdndStatus"))
			status = int (message->data.data32[1] & 1);
		else if (message->type == x.atom ("XdndFinished"))
			finished = int (message->data.data32[1] & 1);
	}
	else if (type == XCB_SELECTION_REQUEST)
	{
		auto* request = reinterpret_cast<xcb_selection_request_event_t*> (event);
		xcb_connection_t* c = x.get ();
		// The data must be in the property before the notification goes out, because the requestor
		// reads it on being notified. The reply is written as text/uri-list whatever target was
		// asked for.
		xcb_change_property (c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, x.atom ("text/uri-list"),
		                     8, uint32_t (list.size ()), list.data ());
		xcb_selection_notify_event_t notify {};
		notify.response_type = XCB_SELECTION_NOTIFY;
		notify.requestor = request->requestor;
		notify.selection = request->selection;
		notify.target = request->target;
		notify.property = request->property;
		notify.time = request->time;
		xcb_send_event (c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*> (&notify));
		xcb_flush (c);
	}
}

int XdndDragSource::hover (ondrel3::host::RunLoop& loop, int16_t px, int16_t py)
{
	// Cleared first, so an answer to an earlier hover is not taken for this one. The result is 1
	// for accepted, 0 for refused and -1 if no answer came in time.
	status = -1;
	// The protocol version, 5, sits in the top byte. The low bit stays 0, which says that the
	// types are listed in the message itself.
	send ("XdndEnter", 5u << 24, x.atom ("text/uri-list"));
	// The root position is packed into one value with x in the upper half: 100,50 becomes 100 *
	// 65536 + 50 = 6553650.
	send ("XdndPosition", 0, (uint32_t (px) << 16) | uint32_t (py), XCB_CURRENT_TIME, x.atom ("XdndActionCopy"));
	x.pumpUntil (loop, [this] { return status >= 0; });
	return status;
}

int XdndDragSource::drop (ondrel3::host::RunLoop& loop, const std::string& uriList, int timeoutMs)
{
	// Stored before the message is sent, because the target asks for the data while pumpUntil is
	// running. The result reads as for hover, with -1 when no finish message arrived.
	list = uriList;
	finished = -1;
	send ("XdndDrop", 0, XCB_CURRENT_TIME);
	x.pumpUntil (
	    loop, [this] { return finished >= 0; }, timeoutMs);
	return finished;
}

} // namespace ondrel3::guitest
