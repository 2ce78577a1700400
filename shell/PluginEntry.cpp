// The VST 3 entry point: the process-wide class factory with the processor and the controller.
#include "editor/EditorFont.h"
#include "gui/cresourcedescription.h"
#include "sdk/moduleentry.h"
#include "sdk/modulepath.h"
#include "sdk/pluginfactory.h"
#include "shell/Ondrel3.h"
#include "shell/Ondrel3Controller.h"
#include "shell/Ondrel3Ids.h"

#include <cairo.h>
#include <dlfcn.h>

#include <mutex>

using namespace Steinberg;

namespace {
std::mutex factoryMutex;

void registerClasses(CPluginFactory& factory)
{
    using namespace Ondrel3Ids;
    const PClassInfo2 processor(kProcessorUID.toTUID(), PClassInfo::kManyInstances, kVstAudioEffectClass,
                                kProcessorName, Vst::kDistributable, kSubCategories, nullptr, kVersion, kSdkVersion);
    factory.registerClass(processor, &Vst::Ondrel3::createInstance);
    const PClassInfo2 controller(kControllerUID.toTUID(), PClassInfo::kManyInstances, kVstComponentControllerClass,
                                 kControllerName, 0, "", nullptr, kVersion, kSdkVersion);
    factory.registerClass(controller, &Vst::Ondrel3Controller::createInstance);
}
} // namespace

namespace {
// cairo and the libraries under it (pixman, fontconfig, freetype) keep process-lifetime state that
// they never free; unloaded together with this module they would leak it on every load. Hosts
// that draw with cairo keep them loaded anyway; this makes sure of it.
void keepDrawingLibrariesLoaded()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&cairo_version), &info) && info.dli_fname)
        if (void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
}
} // namespace

void Steinberg::releaseModuleObjects() { EditorFont::release(); }

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    if (CPluginFactory* existing = CPluginFactory::sharedInstance()) {
        existing->addRef();
        return existing;
    }
    const PFactoryInfo info(Ondrel3Ids::kVendor, Ondrel3Ids::kVendorUrl, Ondrel3Ids::kVendorEmail,
                            PFactoryInfo::kUnicode);
    keepDrawingLibrariesLoaded();
    // The skin is read from the bundle the host loaded.
    if (const std::string resources = ModulePath::resources(); !resources.empty())
        VSTGUI::CResourceDescription::setResourceDirectory(resources);
    auto* factory = new CPluginFactory(info);
    registerClasses(*factory);
    CPluginFactory::setSharedInstance(factory);
    return factory;
}
