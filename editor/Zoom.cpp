// The editor's size: a change of the view-size setting waits for the next idle tick.
#include "editor/Ondrel3Editor.h"

namespace Steinberg {
namespace Vst {

void Ondrel3Editor::processChangeResize()
{
    resizePending = false;
}

} // namespace Vst
} // namespace Steinberg
