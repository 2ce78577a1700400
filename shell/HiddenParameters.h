#pragma once
// The controller's two editor settings that are not host parameters: index 0 the view size,
// index 1 dark mode, both normalized 0..1 and 0 in a new instance. Only the view size travels
// with the controller state.
#include "pluginterfaces/base/ftypes.h"

namespace Steinberg {
namespace Vst {

class HiddenParameters
{
public:
    static constexpr int32 count = 2;
    static constexpr int32 kViewSize = 0;
    static constexpr int32 kDarkMode = 1;

    // 0 for an index outside 0..count-1.
    double getParamValue(int32 index) const;
    // Refuses (stores nothing, answers false) an index outside 0..count-1 or a value outside 0..1 or NaN.
    bool setParamValue(int32 index, double value);

private:
    double values[count] = {0.0, 0.0};
};

} // namespace Vst
} // namespace Steinberg
