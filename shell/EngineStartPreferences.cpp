/*
 * Passes stored values on only when isActive accepts them, otherwise a default result.
 */
#include "shell/StartPreferences.h"

#include "engine/Ondrel3FX.h"

namespace Ondrel3Preferences {

EngineStartPreferences engineStart(const Values& values)
{
    if (!isActive(values))
        return {};
    // Filled by position, so the order matters.
    return {values.alwaysRunSeq, values.delayPitchUp, values.delayPitchDown, values.scopeSpeed,
            values.followSeqPar, values.knobSpeed,    values.timeFreeze};
}

} // namespace Ondrel3Preferences
