// Reading the text/uri-list format of file drops (RFC 2483).
#pragma once

#include <string>
#include <vector>

namespace VSTGUI::X11 {

struct DroppedUri
{
	bool isFile {false};
	/** A local file path for file URIs, else the URI as given. */
	std::string value;
};

/** Splits the list into its URIs; comment lines and empty lines are skipped. A "file:" URI of
    this machine (no host, "localhost") becomes a decoded path; a file URI naming another host,
    or with a broken %-escape, is kept as text. */
std::vector<DroppedUri> parseUriList (const std::string& list);

} // namespace VSTGUI::X11
