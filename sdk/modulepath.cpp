/*
 * Asks the dynamic linker which file this code was loaded from, then walks up that path to the
 * .vst3 bundle and its resources. Each step looks at the path text alone, not at the disk. An
 * empty string stands for failure and is passed on, so resources() is empty when no bundle is
 * found.
 */
#include "sdk/modulepath.h"

#include <dlfcn.h>

namespace Steinberg {

namespace {
// Any address inside this module will do.
void moduleAnchor() {}

std::string parentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

std::string ModulePath::sharedObject()
{
    Dl_info info {};
    // Unlike many C calls, dladdr() returns 0 on failure.
    if (dladdr(reinterpret_cast<void*>(&moduleAnchor), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
}

std::string ModulePath::bundleOf(const std::string& sharedObjectPath)
{
    // <bundle>.vst3/Contents/<arch>-linux/<name>.so
    const std::string archFolder = parentOf(sharedObjectPath);
    const std::string contents = parentOf(archFolder);
    if (nameOf(contents) != "Contents")
        return {};
    const std::string bundlePath = parentOf(contents);
    const std::string bundleName = nameOf(bundlePath);
    // The size test refuses a folder called just .vst3 and keeps size() - 5 from wrapping below
    // zero.
    if (bundleName.size() <= 5 || bundleName.compare(bundleName.size() - 5, 5, ".vst3") != 0)
        return {};
    return bundlePath;
}

std::string ModulePath::bundle() { return bundleOf(sharedObject()); }

std::string ModulePath::resources()
{
    const std::string bundlePath = bundle();
    return bundlePath.empty() ? std::string() : bundlePath + "/Contents/Resources";
}

} // namespace Steinberg
