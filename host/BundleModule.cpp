/*
 * Works out the path of the shared object, loads it and keeps it open for as long as the
 * BundleModule lives. load creates the module object right after dlopen, so a failure in any later
 * step returns through the destructor, which undoes what was reached. The entered_ flag tells the
 * destructor whether ModuleEntry succeeded.
 */
#include "host/BundleModule.h"

#include <dlfcn.h>

namespace ondrel3::host {

namespace {
using ModuleEntryFunc = bool (*)(void*);
using ModuleExitFunc = bool (*)();
using GetFactoryFunc = Steinberg::IPluginFactory* (*)();

constexpr const char* kArchitectureFolder = "x86_64-linux";
} // namespace

std::filesystem::path moduleLibraryPath(const std::filesystem::path& bundleOrLibrary)
{
    if (bundleOrLibrary.extension() == ".so")
        return bundleOrLibrary;
    auto bundle = bundleOrLibrary;
    if (!bundle.has_filename()) // "Name.vst3/" names the same bundle
        bundle = bundle.parent_path();
    auto name = bundle.stem();
    name += ".so";
    return bundle / "Contents" / kArchitectureFolder / name;
}

BundleModule::BundleModule(void* handle, std::filesystem::path libraryPath)
    : handle_(handle), libraryPath_(std::move(libraryPath))
{}

std::unique_ptr<BundleModule> BundleModule::load(const std::filesystem::path& bundleOrLibrary, std::string& error)
{
    auto library = moduleLibraryPath(bundleOrLibrary);
    std::error_code ec;
    // With the error_code overload a path that cannot be examined counts as no file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(library, ec)) {
        error = "no plug-in module at " + library.string();
        return nullptr;
    }
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = "cannot load " + library.string() + ": " + (reason ? reason : "unknown reason");
        return nullptr;
    }
    std::unique_ptr<BundleModule> module(new BundleModule(handle, library));
    // ModuleEntry is optional: a library without it goes on to the factory, and entered_ stays
    // false so that ModuleExit is not called either.
    if (auto entry = reinterpret_cast<ModuleEntryFunc>(dlsym(handle, "ModuleEntry"))) {
        if (!entry(handle)) {
            error = "ModuleEntry of " + library.string() + " failed";
            return nullptr;
        }
        module->entered_ = true;
    }
    auto getFactory = reinterpret_cast<GetFactoryFunc>(dlsym(handle, "GetPluginFactory"));
    if (!getFactory) {
        error = library.string() + " exports no GetPluginFactory";
        return nullptr;
    }
    // owned() takes over the reference that GetPluginFactory returned and adds none.
    module->factory_ = Steinberg::owned(getFactory());
    if (!module->factory_) {
        error = "GetPluginFactory of " + library.string() + " gave no factory";
        return nullptr;
    }
    return module;
}

BundleModule::~BundleModule()
{
    // The factory's code lives in the library, so this reference must go before ModuleExit and
    // dlclose. Left to the member's own destructor, it would be released after the library was
    // closed.
    factory_ = nullptr;
    if (entered_) {
        if (auto exit = reinterpret_cast<ModuleExitFunc>(dlsym(handle_, "ModuleExit")))
            exit();
    }
    dlclose(handle_);
}

void* BundleModule::symbol(const char* name) const { return dlsym(handle_, name); }

} // namespace ondrel3::host
