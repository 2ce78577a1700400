// ondrel3-skin: draws every skin image of the editor at 1x, 1.5x and 2x into a resource folder.
//   ondrel3-skin <output folder> [base name ...]
// With base names, only those images are drawn (handy while tuning one image).

#include "SkinCatalog.h"
#include "SkinRenderer.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace Ondrel3::Skin;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [base name ...]\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "ondrel3-skin: cannot create %s: %s\n", directory.c_str(), error.message().c_str());
        return 1;
    }

    std::vector<const SkinImage*> selected;
    for (int i = 2; i < argc; ++i) {
        const SkinImage* image = findSkinImage(argv[i]);
        if (!image) {
            std::fprintf(stderr, "ondrel3-skin: no image named %s\n", argv[i]);
            return 2;
        }
        selected.push_back(image);
    }
    if (selected.empty())
        for (const auto& image : skinCatalog())
            selected.push_back(&image);

    int failures = 0;
    for (const SkinImage* image : selected)
        for (const Scale& scale : kScales) {
            const std::string problem = writeSkinImage(*image, scale, directory);
            if (!problem.empty()) {
                std::fprintf(stderr, "ondrel3-skin: %s\n", problem.c_str());
                ++failures;
            }
        }
    return failures == 0 ? 0 : 1;
}
