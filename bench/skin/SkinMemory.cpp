// ondrel3-skin-memory [zoom] [resource folder]
// Decodes, as the editor's bitmaps would, every skin image an open editor uses and sums the decoded bytes: the
// representation drawn at the zoom (the largest scale not above it for images with larger files, the base file
// otherwise), and separately the base files, which a toolkit that decodes them eagerly holds as well.
// Each image counts once: the editor shares one bitmap between the views that show it.

#include "SkinCatalog.h"
#include "SkinRenderer.h"

#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Ondrel3::Skin;

namespace {

const Scale& drawnScale(const SkinImage& image, double zoom)
{
    const Scale* best = &kScales[0];
    if (image.loading == Loading::Scaled)
        for (const Scale& scale : kScales)
            if (scale.factor <= zoom + 1e-9)
                best = &scale;
    return *best;
}

// Decoded bytes of one PNG (stride x height of the ARGB image), or -1 when it cannot be read.
long long decodedBytes(const std::string& path)
{
    Surface surface(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return -1;
    return (long long)cairo_image_surface_get_stride(surface.get()) * cairo_image_surface_get_height(surface.get());
}

double mib(long long bytes) { return double(bytes) / (1024.0 * 1024.0); }

} // namespace

int main(int argc, char** argv)
{
    const double zoom = argc > 1 ? std::atof(argv[1]) : 2.0;
    const std::string folder = argc > 2 ? argv[2] : ONDREL3_RESOURCES_DIR;
    long long drawn = 0;
    long long bases = 0;
    std::printf("%-16s %6s %5s %-22s %12s %12s\n", "image", "frames", "max", "drawn file", "drawn MiB", "base MiB");
    for (const SkinImage& image : skinCatalog()) {
        const Scale& scale = drawnScale(image, zoom);
        const long long drawnSize = decodedBytes(folder + "/" + skinFileName(image, scale));
        const long long baseSize =
            scale.factor == 1.0 ? 0 : decodedBytes(folder + "/" + skinFileName(image, kScales[0]));
        if (drawnSize < 0 || baseSize < 0) {
            std::fprintf(stderr, "ondrel3-skin-memory: cannot read %s in %s\n", image.name.c_str(), folder.c_str());
            return 1;
        }
        int width = 0, height = 0;
        pixelSize(image, kScales.back().factor, width, height);
        std::printf("%-16s %6d %5d %-22s %12.2f %12.2f\n", image.name.c_str(), image.frames, height,
                    skinFileName(image, scale).c_str(), mib(drawnSize), mib(baseSize));
        drawn += drawnSize;
        bases += baseSize;
    }
    std::printf("\nzoom %.0f %%: drawn representations %.1f MiB (%.1f MB); with eagerly decoded base files "
                "%.1f MiB (%.1f MB)\n",
                zoom * 100, mib(drawn), drawn / 1e6, mib(drawn + bases), (drawn + bases) / 1e6);
    std::printf("(\"max\" is the tallest file, the 2x strip, in pixels; cairo's limit is %d)\n", kCairoMaxDimension);
    return 0;
}
