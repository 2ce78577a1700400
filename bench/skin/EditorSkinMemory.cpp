// ondrel3-skin-editor-memory [zoom] [resource folder]
// Loads every skin image through the toolkit as the editor does (scaled images with their larger
// files, the others from the base file only), draws each once in a frame at the zoom (default
// 200 %), and prints the pixel memory the toolkit then holds decoded. The toolkit decodes a
// representation when it is first drawn, so this is what an open editor holds for its skin.

#include "SkinCatalog.h"

#include "gui/cframe.h"
#include "gui/offscreen.h"
#include "gui/platformbitmap.h"
#include "widgets/ScaledBitmap.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace VSTGUI;

namespace {

/** Draws the first frame of its bitmap, like every film-strip view at rest. */
class FrameView : public CView
{
public:
    FrameView(const CRect& size, CBitmap* bitmap) : CView(size), bitmap(bitmap) {}
    void draw(CDrawContext* context) override { bitmap->draw(context, viewSize); }

private:
    SharedPointer<CBitmap> bitmap;
};

void addImage(CFrame* frame, const SharedPointer<CBitmap>& bitmap, double frameHeight)
{
    frame->addView(new FrameView(CRect(0, 0, bitmap->getWidth(), frameHeight), bitmap));
}

} // namespace

int main(int argc, char** argv)
{
    const double zoom = argc > 1 ? std::atof(argv[1]) : 2.;
    CResourceDescription::setResourceDirectory(argc > 2 ? argv[2] : ONDREL3_RESOURCES_DIR);

    const size_t before = IPlatformBitmap::decodedBytes();
    {
        auto frame = owned(new CFrame(CRect(0, 0, 600, 430), nullptr));
        for (const auto& image : Ondrel3::Skin::skinCatalog()) {
            SharedPointer<CBitmap> bitmap;
            if (image.loading == Ondrel3::Skin::Loading::Scaled)
                bitmap = loadScaledBitmap(image.name).get();
            else
                bitmap = owned<CBitmap>(new MyBitmap(CResourceDescription(image.name + ".png")));
            if (bitmap->getWidth() <= 0.) {
                std::fprintf(stderr, "ondrel3-skin-editor-memory: cannot load %s\n", image.name.c_str());
                return 1;
            }
            addImage(frame, bitmap, image.frameHeight);
        }
        // The settings page's two command buttons load their own plain 1x copies.
        for (const char* name : {"push_off.png", "push_green.png"})
            addImage(frame, owned(new CBitmap(CResourceDescription(name))), 20);
        frame->setZoom(zoom);
        renderView(frame, 1.);
        const size_t decoded = IPlatformBitmap::decodedBytes() - before;
        std::printf("skin images decoded by an editor drawn at %.0f %%: %.1f MiB (%.1f MB)\n", zoom * 100.,
                    double(decoded) / (1024. * 1024.), double(decoded) / 1e6);
    }
    return 0;
}
