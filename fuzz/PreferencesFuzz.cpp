// The user's preferences file, whatever is in it: every key read is one a new instance can take, and
// a save over it keeps a file that reads back the same.
#include "shell/PreferencesJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {
void failIf(bool broken, const char* what)
{
    if (broken) {
        std::fprintf(stderr, "ondrel3 fuzz: %s\n", what);
        std::abort();
    }
}

void checkUnit(const std::optional<double>& value, const char* key)
{
    failIf(value && !(std::isfinite(*value) && *value >= 0. && *value <= 1.), key);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Ondrel3Preferences;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Values values = parsePreferences(text);
    for (const auto* value :
         {&values.active, &values.size, &values.darkmode, &values.alwaysRunSeq, &values.delayPitchUp,
          &values.delayPitchDown, &values.scopeSpeed, &values.followSeqPar, &values.knobSpeed, &values.timeFreeze})
        checkUnit(*value, "a stored value outside 0..1");
    failIf(values.frameWidth && (*values.frameWidth < kMinFrameWidth || *values.frameWidth > kMaxFrameWidth),
           "a frame width");
    failIf(values.frameHeight && (*values.frameHeight < kMinFrameHeight || *values.frameHeight > kMaxFrameHeight),
           "a frame height");
    // A save over it writes a file that reads back with the saved keys.
    Values changes;
    changes.active = 1.;
    changes.knobSpeed = 0.25;
    if (const auto merged = mergePreferences(text, changes, 64 * 1024)) {
        const Values reread = parsePreferences(*merged);
        failIf(reread.active != 1. || reread.knobSpeed != 0.25, "a save that does not read back");
    }
    return 0;
}
