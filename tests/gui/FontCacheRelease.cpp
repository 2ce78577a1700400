// cairo and fontconfig keep their font caches for the life of the process; freeing them after
// the last test lets a leak checker see only what the toolkit itself leaks.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontCacheRelease : public ::testing::Environment
{
public:
	void TearDown () override
	{
		cairo_debug_reset_static_data ();
		FcFini ();
	}
};

const auto* const registered = ::testing::AddGlobalTestEnvironment (new FontCacheRelease);

} // namespace
