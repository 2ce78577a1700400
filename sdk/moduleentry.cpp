// The Linux module entry points a VST 3 host calls around loading and unloading the module. Together
// with GetPluginFactory (defined by the plug-in, which knows its classes) they are the module's only
// exported symbols.
#include "sdk/moduleentry.h"
#include "sdk/runloopregistry.h"

#include "base/source/updatehandler.h"

#include "pluginterfaces/base/fplatform.h"

#include <mutex>
#include <utility>

namespace {
std::mutex entryMutex;
int loadCount = 0;
void* moduleHandle = nullptr;
// Parameter objects notify their dependents (an open editor) through the global update handler;
// without one, addDependent and changed() silently do nothing.
Steinberg::UpdateHandler* updateHandler = nullptr;
} // namespace

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle)
{
    std::lock_guard<std::mutex> lock(entryMutex);
    if (loadCount++ == 0) {
        moduleHandle = sharedLibraryHandle;
        updateHandler = new Steinberg::UpdateHandler();
    }
    return true;
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    std::lock_guard<std::mutex> lock(entryMutex);
    // An exit without a matching entry is refused rather than driving the count negative.
    if (loadCount == 0)
        return false;
    if (--loadCount == 0) {
        Steinberg::releaseModuleObjects();
        Steinberg::RunLoopRegistry::releaseDeferred();
        if (updateHandler)
            std::exchange(updateHandler, nullptr)->release();
        moduleHandle = nullptr;
    }
    return true;
}

} // extern "C"
