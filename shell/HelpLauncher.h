#pragma once
// Shows a web page in the user's browser through xdg-open, without a shell and without waiting for it.
// Main thread only (the editor's help button and its idle timer).
#include <cstddef>
#include <string>

namespace Ondrel3Help {

// The user manual's address, fixed when the plug-in is built (ONDREL3_MANUAL_URL).
const char* manualUrl();

// Starts `xdg-open url` with the URL as its one argument, the standard streams on /dev/null and no
// other descriptor of the host. False, quietly, when it cannot start (no xdg-open on the PATH), or
// when the URL is empty, holds a NUL or starts with '-' (xdg-open would take it for an option).
// Also reaps launches that have finished since.
bool openInBrowser(const std::string& url);

// Collects the launches that have exited, without waiting for the others; answers how many still run.
// The editor calls it from its idle timer so no finished launch stays a zombie of the host.
std::size_t reapFinished();

} // namespace Ondrel3Help
