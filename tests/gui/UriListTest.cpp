// File drops arrive as text/uri-list; only local file URIs become paths.
#include "gui/x11/urilist.h"

#include <gtest/gtest.h>

using VSTGUI::X11::parseUriList;
using namespace std::string_literals;

namespace {

// Each expected pair holds whether the entry is a local file and then its text: the decoded path
// for a file, the URI as it came for anything else.
struct UriCase
{
	std::string list;
	std::vector<std::pair<bool, std::string>> expected;
};

class UriLists : public ::testing::TestWithParam<UriCase>
{};

TEST_P (UriLists, AreSplitAndDecoded)
{
	std::vector<std::pair<bool, std::string>> got;
	for (const auto& uri : parseUriList (GetParam ().list))
		got.emplace_back (uri.isFile, uri.value);
	EXPECT_EQ (got, GetParam ().expected);
}

// Lines may end in CRLF, LF or nothing, and comments and blank lines give no entry. An empty host,
// "localhost" or no host part at all counts as local. A broken escape such as "%2" turns its entry
// into a non-file but leaves its neighbours alone. The expected "\xC3\xA9" is split from the "f"
// because a hex escape would swallow that letter, and the s suffix keeps the text after the zero
// byte.
INSTANTIATE_TEST_SUITE_P (
    Cases, UriLists,
    ::testing::Values (UriCase {"file:///home/user/preset.vstpreset\r\n", {{true, "/home/user/preset.vstpreset"}}},
                       UriCase {"file:///a/b%20c.vstpreset\r\nfile://localhost/d%C3%A9f\r\n",
                                {{true, "/a/b c.vstpreset"},
                                 {true, "/d\xC3\xA9"
                                        "f"}}},
                       UriCase {"# comment\r\n\r\nfile:/x\n", {{true, "/x"}}},
                       UriCase {"file://otherhost/x\r\nhttp://example.com/a\r\n",
                                {{false, "file://otherhost/x"}, {false, "http://example.com/a"}}},
                       UriCase {"file:///bad%2\r\nfile:///nul%00byte\r\nfile:///ok%41",
                                {{false, "file:///bad%2"}, {false, "file:///nul%00byte"}, {true, "/okA"}}},
                       // A zero byte, raw or escaped, would end the path early and name another file.
                       UriCase {"file:///tmp/a.vstpreset\0.x\r\nfile:///b\r\n"s,
                                {{false, "file:///tmp/a.vstpreset\0.x"s}, {true, "/b"}}},
                       UriCase {"", {}}));

} // namespace
