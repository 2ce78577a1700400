#pragma once
// What the Linux module entry points expect from the plug-in built with them.

namespace Steinberg {

// Frees the plug-in's own module-lifetime objects (shared fonts and the like) when the last
// ModuleExit lets go of the module. Defined by the plug-in.
void releaseModuleObjects();

} // namespace Steinberg
