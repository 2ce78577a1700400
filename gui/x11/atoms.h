// Looking up X11 atoms by name.
#pragma once

#include <xcb/xcb.h>

namespace VSTGUI::X11 {

/** The atom of that name, created when the server does not know it yet; XCB_ATOM_NONE when the
    server does not answer. Waits for the server's reply. */
xcb_atom_t internAtom (xcb_connection_t* connection, const char* name);

} // namespace VSTGUI::X11
