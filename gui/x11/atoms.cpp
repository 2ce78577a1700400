/*
 * Turns a name into an atom with one blocking round trip to the server.
 */
#include "gui/x11/atoms.h"

#include <cstdlib>
#include <cstring>

namespace VSTGUI::X11 {

xcb_atom_t internAtom (xcb_connection_t* connection, const char* name)
{
	auto cookie = xcb_intern_atom (connection, 0, static_cast<uint16_t> (std::strlen (name)), name);
	xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply (connection, cookie, nullptr);
	const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t (XCB_ATOM_NONE);
	// The caller owns xcb replies; free accepts null, so a failed lookup needs no branch.
	std::free (reply);
	return atom;
}

} // namespace VSTGUI::X11
