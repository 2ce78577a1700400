#pragma once
// The editor's sizes: its 600 x 430 layout, drawn at any width from 300 to 1200 at that aspect. The
// controller, the editor and the stored defaults all keep within them.
#include <cstdint>

namespace Ondrel3EditorSize {

constexpr int32_t kBaseWidth = 600;
constexpr int32_t kBaseHeight = 430;
constexpr int32_t kMinWidth = 300;
constexpr int32_t kMaxWidth = 1200;
constexpr int32_t kMinHeight = 215;
constexpr int32_t kMaxHeight = 860;

constexpr bool fits(int32_t width, int32_t height)
{
    return width >= kMinWidth && width <= kMaxWidth && height >= kMinHeight && height <= kMaxHeight;
}

} // namespace Ondrel3EditorSize
