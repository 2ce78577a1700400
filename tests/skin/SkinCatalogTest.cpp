// The catalog against the editor's layout: every image the editor loads is there, and the sizes fit the views
// that show them.

#include "SkinCatalog.h"

#include <gtest/gtest.h>

namespace Ondrel3::Skin {
namespace {

// Compares the skin catalog's entries with numbers taken from the editor's layout: names, loading
// modes, frame sizes and frame counts. Only catalog data is read; no image is rendered or opened.
// Most checks fetch their entry through this lookup, which throws with the missing name instead of
// returning null, so a renamed image fails its test with a readable message.
const SkinImage& image(const char* name)
{
    const SkinImage* found = findSkinImage(name);
    if (!found)
        throw std::runtime_error(std::string("no image ") + name);
    return *found;
}

// The size check completes the lookups: with all 27 distinct names found and exactly 27 entries,
// there is no room for a duplicate or an unlisted image. An image added to the catalog must be
// added here too.
TEST(SkinCatalog, HoldsEveryImageTheEditorLoadsExactlyOnce)
{
    const char* names[] = {"background",   "big_circle",     "middle_circle", "small_circle",  "miami_time",
                           "togo",         "background_seq", "menu_burger",   "logo",          "select",
                           "knob_green",   "push_off",       "push_pressed",  "push_green",    "drop_down",
                           "recall",       "recall_on",      "clear",         "clear_pressed", "quit",
                           "quit_pressed", "help",           "help_pressed",  "logo_velmora",  "checkmark",
                           "menu_param",   "menu_step_speed"};
    for (const char* name : names)
        EXPECT_NE(findSkinImage(name), nullptr) << name;
    EXPECT_EQ(skinCatalog().size(), std::size(names));
    // A prefix of knob_green must not match; lookup is by the full name.
    EXPECT_EQ(findSkinImage("knob"), nullptr);
}

TEST(SkinCatalog, ImagesLoadedWithoutLargerFilesAreMarkedSo)
{
    for (const char* name : {"small_circle", "menu_param", "menu_step_speed", "checkmark"})
        EXPECT_EQ(image(name).loading, Loading::BaseOnly) << name;
    EXPECT_EQ(image("knob_green").loading, Loading::Scaled);
}

// frameHeight is the height of one frame, not of the strip, and has to equal the height of the
// view that shows it.
TEST(SkinCatalog, FilmStripsMatchTheirViews)
{
    struct Case
    {
        const char* name;
        int width;
        int frameHeight;
    };
    // Views: the circles' rectangles, the chasers' 600 x 19 and 600 x 54, the target strip's 600 x 80 frames.
    const Case cases[] = {{"big_circle", 364, 364},    {"middle_circle", 224, 224}, {"small_circle", 138, 138},
                          {"togo", 600, 54},           {"select", 600, 80},         {"background", 600, 430},
                          {"background_seq", 600, 174}};
    for (const Case& c : cases) {
        EXPECT_EQ(image(c.name).width, c.width) << c.name;
        EXPECT_EQ(image(c.name).frameHeight, c.frameHeight) << c.name;
    }
    EXPECT_EQ(image("miami_time").width, 600);
    // Only a lower bound: the frame must cover the 19 rows of its view but may be taller.
    EXPECT_GE(image("miami_time").frameHeight, 19);
    EXPECT_EQ(image("miami_time").frames, 32);
    EXPECT_EQ(image("togo").frames, 32);
    EXPECT_EQ(image("select").frames, 5) << "one frame per sequencer track";
}

// The knob size k is left open within limits. Five knobs need 5k + 230 <= 600, so k may be at most
// 74; the height limit alone would allow 83.
TEST(SkinCatalog, KnobFramesAreSquareAndFiveKnobsFitThePanel)
{
    const SkinImage& knob = image("knob_green");
    EXPECT_EQ(knob.width, knob.frameHeight);
    EXPECT_GT(knob.frames, 1);
    // First knob at 26, each next one k + 51 further right; all inside the 600-wide panel, above the switches.
    const int k = knob.width;
    EXPECT_LE(26 + 4 * (k + 51) + k, 600);
    EXPECT_LE(326 + k, 409);
}

// Each left side is the control's x or y position in the layout plus the image's size, and the
// right side is the edge it must not cross. Moving a control means changing the number here as
// well. The switch row, for example, leaves 430 - 409 = 21 rows.
TEST(SkinCatalog, ButtonsFitTheirRows)
{
    EXPECT_LE(409 + image("push_off").frameHeight, 430) << "switch row at the panel's bottom";
    EXPECT_LE(112 + image("drop_down").frameHeight, 132) << "selectors inside the 132-high sequencer page";
    EXPECT_LE(570 + image("recall").width, 600);
    EXPECT_LE(500 + image("clear").width, 530) << "the recall caption starts at 530";
    EXPECT_LE(567 + image("menu_burger").width, 600);
    EXPECT_LE(564 + image("quit").width, 600);
    EXPECT_EQ(image("checkmark").width, 12);
    EXPECT_EQ(image("checkmark").frameHeight, 12);
    // Images that replace each other in one control need equal widths, or the control would seem
    // to jump when its state changes.
    for (const char* name : {"push_off", "push_pressed", "push_green"})
        EXPECT_EQ(image(name).width, image("push_off").width) << "switch images swap in place";
    EXPECT_EQ(image("recall_on").width, image("recall").width);
    EXPECT_EQ(image("clear_pressed").width, image("clear").width);
}

} // namespace
} // namespace Ondrel3::Skin
