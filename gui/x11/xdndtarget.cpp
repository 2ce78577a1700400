/*
 * Receives drags from other X clients by the XDND protocol. A source sends enter, then positions,
 * which are answered with a status, then leave or drop. A drop only requests the data; it arrives
 * later as a selection event, is parsed, handed to the frame and confirmed with a finished
 * message. The members source, accepted and awaitingData carry the state between these messages,
 * and reset clears it when a drag ends.
 */
#include "gui/x11/xdndtarget.h"

#include "gui/cframe.h"
#include "gui/x11/atoms.h"
#include "gui/x11/urilist.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace VSTGUI::X11 {

namespace {
constexpr uint32_t kXdndVersion = 5;
} // namespace

XdndTarget::XdndTarget (xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, CFrame& frame)
: connection (connection),
  root (root),
  window (window),
  frame (frame)
{
	// Each lookup waits for the server, so they are done once here and the results kept for
	// comparing with later messages.
	atoms.aware = internAtom (connection, "XdndAware");
	atoms.enter = internAtom (connection, "XdndEnter");
	atoms.position = internAtom (connection, "XdndPosition");
	atoms.status = internAtom (connection, "XdndStatus");
	atoms.leave = internAtom (connection, "XdndLeave");
	atoms.drop = internAtom (connection, "XdndDrop");
	atoms.finished = internAtom (connection, "XdndFinished");
	atoms.selection = internAtom (connection, "XdndSelection");
	atoms.actionCopy = internAtom (connection, "XdndActionCopy");
	atoms.typeList = internAtom (connection, "XdndTypeList");
	atoms.uriList = internAtom (connection, "text/uri-list");
	atoms.property = internAtom (connection, "ONDREL3_XDND_DATA");
	// Sources look for this property to learn that the window takes drops, and up to which
	// protocol version.
	xcb_change_property (connection, XCB_PROP_MODE_REPLACE, window, atoms.aware, XCB_ATOM_ATOM, 32, 1, &kXdndVersion);
}

void XdndTarget::onClientMessage (const xcb_client_message_event_t& event)
{
	// The handlers read the payload as 32-bit words, which holds only for this format.
	if (event.format != 32)
		return;
	if (event.type == atoms.enter)
		onEnter (event);
	else if (event.type == atoms.position)
		onPosition (event);
	else if (event.type == atoms.leave)
		onLeave ();
	else if (event.type == atoms.drop)
		onDrop (event);
}

bool XdndTarget::sourceOffersUriList (const xcb_client_message_event_t& event)
{
	const uint32_t* data = event.data.data32;
	// With bit 0 clear the source has at most three types, and they are in words 2 to 4 of the
	// message itself.
	if (!(data[1] & 1))
		return data[2] == atoms.uriList || data[3] == atoms.uriList || data[4] == atoms.uriList;
	// More than three types: the full list is a property of the source window.
	auto cookie = xcb_get_property (connection, 0, data[0], atoms.typeList, XCB_ATOM_ATOM, 0, 1024);
	xcb_get_property_reply_t* reply = xcb_get_property_reply (connection, cookie, nullptr);
	bool found = false;
	if (reply && reply->format == 32)
	{
		const auto* types = static_cast<const xcb_atom_t*> (xcb_get_property_value (reply));
		// The length is in bytes and an atom takes four, so 20 bytes are 5 types.
		const int count = xcb_get_property_value_length (reply) / 4;
		for (int i = 0; i < count && !found; ++i)
			found = types[i] == atoms.uriList;
	}
	std::free (reply);
	return found;
}

void XdndTarget::onEnter (const xcb_client_message_event_t& event)
{
	// Drops what is left of an earlier drag that ended without leave or drop.
	reset ();
	source = event.data.data32[0];
	offersUriList = sourceOffersUriList (event);
}

void XdndTarget::onPosition (const xcb_client_message_event_t& event)
{
	// Word 0 names the sender; only the window that sent the last enter is heard, and 0 means that
	// no drag is running.
	if (event.data.data32[0] != source || source == 0)
		return;
	const uint32_t rootXY = event.data.data32[2];
	// X is in the upper half and Y in the lower: 0x00640032 is (100, 50). The signed type keeps
	// coordinates left of or above the root's origin negative.
	const auto rootX = static_cast<int16_t> (rootXY >> 16);
	const auto rootY = static_cast<int16_t> (rootXY & 0xffff);
	auto cookie = xcb_translate_coordinates (connection, root, window, rootX, rootY);
	xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply (connection, cookie, nullptr);
	if (reply)
		position = CPoint (reply->dst_x, reply->dst_y);
	std::free (reply);

	// The data is transferred only after the drop, so until then the frame has to decide on an
	// empty package.
	DataPackage empty;
	DragEventData data {&empty, position, modifiers};
	DragOperation operation = DragOperation::None;
	if (offersUriList)
		operation = entered ? frame.platformOnDragMove (data) : frame.platformOnDragEnter (data);
	entered = true;
	accepted = offersUriList && operation != DragOperation::None;
	// Bit 1 asks for positions even while the pointer stays in the same place.
	sendToSource (atoms.status, accepted ? 3u : 2u, 0, 0, accepted ? atoms.actionCopy : xcb_atom_t (XCB_ATOM_NONE));
}

void XdndTarget::onLeave ()
{
	if (entered)
	{
		DataPackage empty;
		frame.platformOnDragLeave (DragEventData {&empty, position, modifiers});
	}
	reset ();
}

void XdndTarget::onDrop (const xcb_client_message_event_t& event)
{
	if (event.data.data32[0] != source || source == 0)
		return;
	if (!accepted)
	{
		if (entered)
		{
			DataPackage empty;
			frame.platformOnDragLeave (DragEventData {&empty, position, modifiers});
		}
		// A refused drop is answered too, as the source waits for the finished message.
		finish (false);
		return;
	}
	// The drag stays open here: source and position are needed again when the selection event
	// arrives. The last argument below is the drop's own timestamp, by which the owner can tell
	// which selection is meant.
	awaitingData = true;
	xcb_convert_selection (connection, window, atoms.selection, atoms.uriList, atoms.property, event.data.data32[2]);
	xcb_flush (connection);
}

void XdndTarget::onSelectionNotify (const xcb_selection_notify_event_t& event)
{
	// reset clears awaitingData, so an answer that comes after its drag was abandoned is ignored.
	if (!awaitingData || event.selection != atoms.selection)
		return;
	awaitingData = false;
	std::string list;
	// No property means the source could not convert the data; the list then stays empty and the
	// drop ends as a leave with a failed finish.
	if (event.property != XCB_ATOM_NONE)
	{
		// The length counts units of four bytes, so at most 4 MiB are read. The 1 asks the server
		// to delete the property once it is read to the end.
		auto cookie = xcb_get_property (connection, 1, window, event.property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20);
		xcb_get_property_reply_t* reply = xcb_get_property_reply (connection, cookie, nullptr);
		if (reply && reply->format == 8)
			list.assign (static_cast<const char*> (xcb_get_property_value (reply)),
			             static_cast<size_t> (xcb_get_property_value_length (reply)));
		std::free (reply);
	}
	DataPackage package;
	for (const auto& uri : parseUriList (list))
		package.addItem (uri.isFile ? IDataPackage::kFilePath : IDataPackage::kText, uri.value);
	bool dropped = false;
	if (package.getCount () > 0)
		dropped = frame.platformOnDrop (DragEventData {&package, position, modifiers});
	else
		frame.platformOnDragLeave (DragEventData {&package, position, modifiers});
	// The drop may have closed the frame, but FrameWindow puts off its deletion until its event
	// loop ends, so this object and the connection still exist.
	finish (dropped);
}

void XdndTarget::finish (bool success)
{
	sendToSource (atoms.finished, success ? 1u : 0u, success ? atoms.actionCopy : xcb_atom_t (XCB_ATOM_NONE), 0, 0);
	// Has to follow the message, since sendToSource needs source.
	reset ();
}

void XdndTarget::sendToSource (xcb_atom_t type, uint32_t data1, uint32_t data2, uint32_t data3, uint32_t data4)
{
	if (source == 0)
		return;
	xcb_client_message_event_t message {};
	message.response_type = XCB_CLIENT_MESSAGE;
	message.format = 32;
	message.window = source;
	message.type = type;
	message.data.data32[0] = window;
	message.data.data32[1] = data1;
	message.data.data32[2] = data2;
	message.data.data32[3] = data3;
	message.data.data32[4] = data4;
	// With an empty event mask the server delivers the message to the client that created the
	// source window.
	xcb_send_event (connection, 0, source, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*> (&message));
	xcb_flush (connection);
}

void XdndTarget::reset ()
{
	source = 0;
	offersUriList = false;
	entered = false;
	accepted = false;
	awaitingData = false;
}

} // namespace VSTGUI::X11
