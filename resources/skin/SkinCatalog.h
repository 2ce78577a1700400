#pragma once
// The list of every skin image the editor loads: base name, logical size, frames and how the editor loads it.
// The generator, the tests and the memory check all read this one table.

#include <array>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace Ondrel3::Skin {

// How the editor loads an image: the base file with its "_1.5x" and "_2x" representations, or the base file only
// (drawn scaled up at higher drawing scales).
enum class Loading
{
    Scaled,
    BaseOnly
};

// One frame of an image being painted, in logical pixels of the 100 % layout.
struct FrameInfo
{
    int index;
    int count;
    double width;
    double height;
    // 0 for the first frame, 1 for the last; 0 when there is one frame.
    double position() const { return count > 1 ? double(index) / double(count - 1) : 0.0; }
};

// Paints one frame in logical coordinates: (0, 0) is the frame's top-left corner; the caller clips to the frame.
using Painter = void (*)(cairo_t* cr, const FrameInfo& frame);

struct SkinImage
{
    std::string name;
    int width;       // logical pixels
    int frameHeight; // logical pixels of one frame
    int frames;      // frames stacked top to bottom; 1 for a still image
    Loading loading;
    Painter paint;

    int height() const { return frameHeight * frames; }
};

struct Scale
{
    double factor;
    std::string_view suffix; // appended to the base name before ".png"
};
inline constexpr std::array<Scale, 3> kScales {{{1.0, ""}, {1.5, "_1.5x"}, {2.0, "_2x"}}};

// cairo refuses image surfaces taller or wider than this.
inline constexpr int kCairoMaxDimension = 32767;

const std::vector<SkinImage>& skinCatalog();
const SkinImage* findSkinImage(std::string_view name);
std::string skinFileName(const SkinImage& image, const Scale& scale);

} // namespace Ondrel3::Skin
