/*
 * Forwards a parameter's change notice to the editor as id and normalized value; without an editor
 * set, notices are dropped.
 */
#include "editor/ParameterListener.h"

#include "editor/Ondrel3Editor.h"

#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {

void PLUGIN_API ParameterListener::update(FUnknown* changedUnknown, int32 message)
{
    if (message != IDependent::kChanged || !editor)
        return;
    // A sender that is not a Parameter casts to null and is skipped.
    if (auto* parameter = FCast<Parameter>(changedUnknown))
        editor->setParameter(static_cast<int32>(parameter->getInfo().id), parameter->getNormalized());
}

} // namespace Vst
} // namespace Steinberg
