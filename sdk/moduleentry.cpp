// The Linux module entry points a VST 3 host calls around loading and unloading the module. Together
// with GetPluginFactory (defined by the plug-in, which knows its classes) they are the module's only
// exported symbols.
#include "sdk/runloopregistry.h"

#include "pluginterfaces/base/fplatform.h"

#include <mutex>

namespace {
std::mutex entryMutex;
int loadCount = 0;
void* moduleHandle = nullptr;
} // namespace

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle)
{
    std::lock_guard<std::mutex> lock(entryMutex);
    if (loadCount++ == 0)
        moduleHandle = sharedLibraryHandle;
    return true;
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    std::lock_guard<std::mutex> lock(entryMutex);
    // An exit without a matching entry is refused rather than driving the count negative.
    if (loadCount == 0)
        return false;
    if (--loadCount == 0) {
        Steinberg::RunLoopRegistry::releaseDeferred();
        moduleHandle = nullptr;
    }
    return true;
}

} // extern "C"
