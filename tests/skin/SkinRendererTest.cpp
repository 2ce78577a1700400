// The renderer refuses sizes that cannot be drawn exactly: half pixels at a scale, or beyond cairo's limit.

#include "SkinRenderer.h"

#include <cairo.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace Ondrel3::Skin {
namespace {

void paintFill(cairo_t* cr, const FrameInfo& frame)
{
    cairo_set_source_rgba(cr, 1, 1, 1, frame.position());
    cairo_paint(cr);
}

SkinImage testImage(int width, int frameHeight, int frames)
{
    return {"test", width, frameHeight, frames, Loading::Scaled, paintFill};
}

TEST(SkinRenderer, RefusesSizesThatAreNotWholeOrTooLarge)
{
    struct Case
    {
        SkinImage image;
        double scale;
        bool renders;
    };
    const Case cases[] = {
        {testImage(20, 20, 1), 1.5, true},     {testImage(21, 20, 1), 1.5, false}, // 31.5 pixels wide
        {testImage(20, 19, 32), 1.5, true},    // the strip is 912 rows, whole as a total
        {testImage(70, 70, 234), 2.0, true},   // 32760 rows
        {testImage(70, 70, 235), 2.0, false},  // 32900 rows: beyond cairo's limit
        {testImage(16384, 10, 1), 2.0, false}, // 32768 columns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.image.width) + "x" + std::to_string(c.image.frameHeight) + "x" +
                     std::to_string(c.image.frames) + " at " + std::to_string(c.scale));
        Surface surface = renderSkinImage(c.image, c.scale);
        EXPECT_EQ(surface != nullptr, c.renders);
    }
}

TEST(SkinRenderer, PaintsEachFrameIntoItsOwnRowsAtTheScale)
{
    // Frame i is painted with alpha i / (frames - 1): the first row of each frame shows which frame landed there.
    const SkinImage image = testImage(4, 3, 3);
    Surface surface = renderSkinImage(image, 2.0);
    ASSERT_TRUE(surface);
    ASSERT_EQ(cairo_image_surface_get_height(surface.get()), 18);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    auto alphaAt = [&](int row) { return reinterpret_cast<const uint32_t*>(data + row * stride)[0] >> 24; };
    EXPECT_EQ(alphaAt(0), 0u);
    EXPECT_EQ(alphaAt(5), 0u);
    EXPECT_NEAR(alphaAt(6), 128u, 1);
    EXPECT_NEAR(alphaAt(11), 128u, 1);
    EXPECT_EQ(alphaAt(12), 255u);
    EXPECT_EQ(alphaAt(17), 255u);
}

TEST(SkinRenderer, ReportsAFolderItCannotWriteTo)
{
    const std::string problem = writeSkinImage(testImage(4, 4, 1), kScales[0], "/nonexistent/folder");
    EXPECT_NE(problem.find("/nonexistent/folder/test.png"), std::string::npos) << problem;
}

} // namespace
} // namespace Ondrel3::Skin
