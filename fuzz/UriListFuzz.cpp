// The text/uri-list of a drop, as another application hands it over.
#include "gui/x11/urilist.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string list(reinterpret_cast<const char*>(data), size);
    for (const auto& uri : VSTGUI::X11::parseUriList(list)) {
        // A local file is an absolute path; nothing in it ends it early.
        if (uri.isFile &&
            (uri.value.empty() || uri.value.front() != '/' || uri.value.find('\0') != std::string::npos)) {
            std::fprintf(stderr, "ondrel3 fuzz: a file path \"%s\" from a uri list\n", uri.value.c_str());
            std::abort();
        }
    }
    return 0;
}
