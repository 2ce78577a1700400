/*
 * Bounds-checked access to a small array of normalized settings.
 */
#include "shell/HiddenParameters.h"

namespace Steinberg {
namespace Vst {

double HiddenParameters::getParamValue(int32 index) const { return index >= 0 && index < count ? values[index] : 0.0; }

bool HiddenParameters::setParamValue(int32 index, double value)
{
    // The range test is negated because comparisons with NaN are false, so NaN is refused too.
    if (index < 0 || index >= count || !(value >= 0.0 && value <= 1.0))
        return false;
    values[index] = value;
    return true;
}

} // namespace Vst
} // namespace Steinberg
