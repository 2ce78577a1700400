#pragma once
// Where this module lives on disk, found from the address of its own code (dladdr), so that
// resources are found wherever the host loaded the bundle from.
#include <string>

namespace Steinberg {

class ModulePath
{
public:
    // The shared object itself, e.g. ".../Ondrel3.vst3/Contents/x86_64-linux/Ondrel3.so".
    static std::string sharedObject();
    // The bundle folder ".../Ondrel3.vst3"; empty when the module does not sit inside a bundle.
    static std::string bundle();
    // The bundle's "Contents/Resources" folder; empty without a bundle.
    static std::string resources();

    // The bundle folder of a given shared-object path (pure, for tests).
    static std::string bundleOf(const std::string& sharedObjectPath);
};

} // namespace Steinberg
