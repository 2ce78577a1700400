// The generated bundle resources: every image in three scales, exactly proportional, whole frames, within cairo's
// size limit, visibly drawn, and with frames that actually change along a film strip.

#include "SkinCatalog.h"
#include "SkinRenderer.h"

#include <cairo.h>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace Ondrel3::Skin {
namespace {

// Opens the PNG files in the resource folder and checks them against the catalog entries they
// belong to. The suite runs once per catalog image: one test walks through all scales and compares
// dimensions, the other looks at the pixels of the first scale frame by frame. A missing and an
// undecodable file both come back from this loader as null, which the tests turn into a failure
// before touching any pixels.
Surface loadPng(const std::string& fileName)
{
    const std::string path = std::string(ONDREL3_RESOURCES_DIR) + "/" + fileName;
    if (!std::filesystem::exists(path))
        return nullptr;
    // cairo reports a failed load through the surface's status and not through a null pointer, so
    // the status has to be checked.
    Surface surface(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return surface;
}

// Looks for one pixel with alpha above 16 of 255, so a faint haze does not count as drawn. Pixels
// are read as whole 32-bit words, which puts alpha in the top byte on either byte order.
bool frameHasInk(cairo_surface_t* surface, int top, int rows)
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    for (int y = top; y < top + rows; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) > 16)
                return true;
    }
    return false;
}

// Compares bytes exactly, so a single changed pixel makes two frames different.
bool framesEqual(cairo_surface_t* surface, int first, int second, int rows)
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    return std::memcmp(data + first * rows * stride, data + second * rows * stride, size_t(rows) * stride) == 0;
}

} // namespace

// Test names show the image's name instead of its bytes.
void PrintTo(const SkinImage& image, std::ostream* os) { *os << image.name; }

namespace {

class SkinFiles : public testing::TestWithParam<SkinImage>
{};

TEST_P(SkinFiles, EveryScaleExistsWithExactProportionsAndWholeFrames)
{
    const SkinImage& image = GetParam();
    for (const Scale& scale : kScales) {
        SCOPED_TRACE(skinFileName(image, scale));
        Surface surface = loadPng(skinFileName(image, scale));
        ASSERT_TRUE(surface) << "missing or unreadable";
        const int width = cairo_image_surface_get_width(surface.get());
        const int height = cairo_image_surface_get_height(surface.get());
        // The product is not rounded, so a size that would need half a pixel cannot pass: 21
        // columns at a factor of 1.5 would be 31.5.
        EXPECT_EQ(width, image.width * scale.factor);
        EXPECT_EQ(height, image.height() * scale.factor);
        // A whole total is not enough. 32 frames of 19 rows at 1.5 give 912 rows, but 912 % 32 is
        // 16, as each frame would be 28.5 rows high.
        EXPECT_EQ(height % image.frames, 0) << "frames would not start on whole pixel rows";
        EXPECT_LE(width, kCairoMaxDimension);
        EXPECT_LE(height, kCairoMaxDimension);
    }
}

TEST_P(SkinFiles, EveryFrameIsDrawnAndDiffersFromItsNeighbour)
{
    const SkinImage& image = GetParam();
    // The frame offsets below use the unscaled frameHeight, so this must be the scale with factor
    // 1.
    Surface surface = loadPng(skinFileName(image, kScales[0]));
    ASSERT_TRUE(surface);
    for (int frame = 0; frame < image.frames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE(frameHasInk(surface.get(), frame * image.frameHeight, image.frameHeight));
        // Only direct neighbours are compared; frames further apart may repeat.
        if (frame > 0) {
            EXPECT_FALSE(framesEqual(surface.get(), frame - 1, frame, image.frameHeight));
        }
    }
}

// The image name becomes part of the test name, so catalog names must stay unique and limited to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllImages, SkinFiles, testing::ValuesIn(skinCatalog()),
                         [](const testing::TestParamInfo<SkinImage>& info) { return info.param.name; });

} // namespace
} // namespace Ondrel3::Skin
