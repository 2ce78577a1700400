/*
 * Joins resource names to one directory shared by the whole process, which has to be set before
 * relative names can resolve inside it.
 */
#include "gui/cresourcedescription.h"

namespace VSTGUI {

namespace {
std::string& resourceDirectory ()
{
	// Made on first use, so it exists even for callers that run during static initialisation.
	static std::string directory;
	return directory;
}
} // namespace

std::string CResourceDescription::getPath () const
{
	if (name.empty () || name.front () == '/' || resourceDirectory ().empty ())
		return name;
	const auto& directory = resourceDirectory ();
	// The directory is not empty here, as back requires; "res" and "res/" both give
	// "res/knob.png".
	return directory.back () == '/' ? directory + name : directory + "/" + name;
}

void CResourceDescription::setResourceDirectory (const std::string& directory)
{
	resourceDirectory () = directory;
}

const std::string& CResourceDescription::getResourceDirectory ()
{
	return resourceDirectory ();
}

} // namespace VSTGUI
