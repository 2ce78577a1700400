/*
 * An absent number counts as zero here, so one comparison rejects both missing and zero fields,
 * and a size is given only if isActive holds.
 */
#include "shell/StartPreferences.h"

namespace Ondrel3Preferences {

bool isActive(const Values& values) { return values.active.value_or(0.0) != 0.0; }

std::optional<std::pair<int32_t, int32_t>> frameSize(const Values& values)
{
    const int32_t width = values.frameWidth.value_or(0);
    const int32_t height = values.frameHeight.value_or(0);
    if (!isActive(values) || width == 0 || height == 0)
        return std::nullopt;
    return std::make_pair(width, height);
}

} // namespace Ondrel3Preferences
