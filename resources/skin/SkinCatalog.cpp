#include "SkinCatalog.h"

#include "Painters.h"

namespace Ondrel3::Skin {

// Sizes follow the editor's layout: the circles' frame heights are the heights of their views, the chasers hold one
// frame per sequencer step, the knob's frames are squares. Every logical size is even so the "_1.5x" rendering has
// whole pixels. Frame counts of the large strips are bounded by decoded memory at 200 % (see bench/skin).
const std::vector<SkinImage>& skinCatalog()
{
    using enum Loading;
    static const std::vector<SkinImage> images {
        // Main panel.
        {"background", 600, 430, 1, Scaled, paintBackground},
        {"big_circle", 364, 364, 10, Scaled, paintBigCircle},
        {"middle_circle", 224, 224, 16, Scaled, paintMiddleCircle},
        {"small_circle", 138, 138, 32, BaseOnly, paintSmallCircle},
        // The step chaser's view is 19 high; its frames are 20 so that every scale has whole-pixel frames.
        {"miami_time", 600, 20, 32, Scaled, paintStepChaser},
        {"togo", 600, 54, 32, Scaled, paintPlayheadChaser},
        {"background_seq", 600, 174, 1, Scaled, paintBackgroundSeq},
        {"menu_burger", 24, 20, 1, Scaled, paintMenuBurger},
        {"logo", 40, 34, 1, Scaled, paintLogo},
        {"select", 600, 80, 5, Scaled, paintTargetSelector},
        {"knob_green", 70, 70, 101, Scaled, paintKnob},
        {"push_off", 20, 20, 1, Scaled, paintPushOff},
        {"push_pressed", 20, 20, 1, Scaled, paintPushPressed},
        {"push_green", 20, 20, 1, Scaled, paintPushGreen},
        // Sequencer page.
        {"drop_down", 120, 20, 1, Scaled, paintDropDown},
        {"recall", 24, 20, 1, Scaled, paintRecall},
        {"recall_on", 24, 20, 1, Scaled, paintRecallOn},
        {"clear", 24, 20, 1, Scaled, paintClear},
        {"clear_pressed", 24, 20, 1, Scaled, paintClearPressed},
        {"menu_param", 20, 20, 1, BaseOnly, paintMenuParam},
        {"menu_step_speed", 20, 20, 1, BaseOnly, paintMenuStepSpeed},
        {"checkmark", 12, 12, 1, BaseOnly, paintCheckmark},
        // Settings page.
        {"quit", 24, 24, 1, Scaled, paintQuit},
        {"quit_pressed", 24, 24, 1, Scaled, paintQuitPressed},
        {"help", 24, 24, 1, Scaled, paintHelp},
        {"help_pressed", 24, 24, 1, Scaled, paintHelpPressed},
        {"logo_velmora", 240, 160, 1, Scaled, paintMakerLogo},
    };
    return images;
}

const SkinImage* findSkinImage(std::string_view name)
{
    for (const auto& image : skinCatalog())
        if (image.name == name)
            return &image;
    return nullptr;
}

std::string skinFileName(const SkinImage& image, const Scale& scale)
{
    return image.name + std::string(scale.suffix) + ".png";
}

} // namespace Ondrel3::Skin
