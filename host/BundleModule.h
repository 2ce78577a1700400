#pragma once
// Opens a VST 3 bundle the way Linux hosts do: dlopen the module inside the bundle, run ModuleEntry, ask
// GetPluginFactory. Destruction releases the factory, runs ModuleExit and closes the library.

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ondrel3::host {

// The shared object of a bundle: Name.vst3/Contents/x86_64-linux/Name.so. A path to a .so is taken as it is.
std::filesystem::path moduleLibraryPath(const std::filesystem::path& bundleOrLibrary);

class BundleModule
{
public:
    // Null and a one-line reason in `error` when the module cannot be opened or offers no factory.
    static std::unique_ptr<BundleModule> load(const std::filesystem::path& bundleOrLibrary, std::string& error);

    ~BundleModule();
    BundleModule(const BundleModule&) = delete;
    BundleModule& operator=(const BundleModule&) = delete;

    Steinberg::IPluginFactory* factory() const { return factory_; }
    const std::filesystem::path& libraryPath() const { return libraryPath_; }
    bool exportsSymbol(const char* name) const { return symbol(name) != nullptr; }
    void* symbol(const char* name) const;

private:
    BundleModule(void* handle, std::filesystem::path libraryPath);

    void* handle_ = nullptr;
    std::filesystem::path libraryPath_;
    bool entered_ = false;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory_;
};

} // namespace ondrel3::host
