// Names a resource file of the plug-in bundle, and where the bundle's resources are.
#pragma once

#include <string>

namespace VSTGUI {

class CResourceDescription
{
public:
	CResourceDescription (const char* name) : name (name ? name : "") {}
	CResourceDescription (const std::string& name) : name (name) {}

	const std::string& getName () const { return name; }

	/** The file this resource names: an absolute name as is, else inside the resource directory. */
	std::string getPath () const;

	/** Set once by the module from its own location (the bundle's Resources folder). */
	static void setResourceDirectory (const std::string& directory);
	static const std::string& getResourceDirectory ();

private:
	std::string name;
};

} // namespace VSTGUI
