/*
 * Turns the raw text of a file drop into paths and plain URIs. parseUriList cuts the text into
 * lines and gives each to localPath, which strips scheme and host and has percentDecode finish the
 * path. An empty optional from either helper means "not a local path", and the line is then kept
 * as text.
 */
#include "gui/x11/urilist.h"

#include <optional>

namespace VSTGUI::X11 {

namespace {
int hexValue (char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

std::optional<std::string> percentDecode (const std::string& text)
{
	std::string out;
	out.reserve (text.size ());
	for (size_t i = 0; i < text.size (); ++i)
	{
		if (text[i] == '\0')
			return std::nullopt; // not part of any uri, and it would end the path early
		if (text[i] != '%')
		{
			out += text[i];
			continue;
		}
		// Two digits must follow: "%4" at the end fails, while "%41" gives 4 * 16 + 1 = 65, the
		// letter A.
		if (i + 2 >= text.size ())
			return std::nullopt;
		const int high = hexValue (text[i + 1]);
		const int low = hexValue (text[i + 2]);
		if (high < 0 || low < 0)
			return std::nullopt;
		const char decoded = static_cast<char> (high * 16 + low);
		if (decoded == '\0')
			return std::nullopt; // a path cannot hold a zero byte
		out += decoded;
		// Skips the two digits; the loop's own step skips the percent sign.
		i += 2;
	}
	return out;
}

std::optional<std::string> localPath (const std::string& uri)
{
	static const std::string scheme = "file:";
	if (uri.compare (0, scheme.size (), scheme) != 0)
		return std::nullopt;
	std::string rest = uri.substr (scheme.size ());
	if (rest.compare (0, 2, "//") == 0)
	{
		// For "//localhost/tmp/a" the path starts at index 11 and the host is the 9 characters
		// before it; "///tmp/a" has an empty host.
		const size_t pathStart = rest.find ('/', 2);
		if (pathStart == std::string::npos)
			return std::nullopt;
		const std::string host = rest.substr (2, pathStart - 2);
		if (!host.empty () && host != "localhost")
			return std::nullopt;
		rest = rest.substr (pathStart);
	}
	if (rest.empty () || rest.front () != '/')
		return std::nullopt;
	return percentDecode (rest);
}
} // namespace

std::vector<DroppedUri> parseUriList (const std::string& list)
{
	std::vector<DroppedUri> uris;
	size_t start = 0;
	while (start < list.size ())
	{
		size_t end = list.find ('\n', start);
		if (end == std::string::npos)
			end = list.size ();
		std::string line = list.substr (start, end - start);
		// After a last line without a newline this lies past the end, which stops the loop.
		start = end + 1;
		while (!line.empty () && (line.back () == '\r' || line.back () == '\0' || line.back () == ' '))
			line.pop_back ();
		if (line.empty () || line.front () == '#')
			continue;
		if (auto path = localPath (line))
			uris.push_back ({true, *path});
		else
			uris.push_back ({false, line});
	}
	return uris;
}

} // namespace VSTGUI::X11
