/*
 * Chooses the editor's font family once and hands out five shared font objects, each built on its
 * first request. Every font sits in a static pointer that shared() fills and release() empties, so
 * a request after release() builds a new object. Callers get a plain pointer, and the cache keeps
 * its reference until release().
 */
#include "editor/EditorFont.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <utility>

namespace EditorFont {

namespace {
bool installed(const char* wanted)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted));
    if (!pattern)
        return false;
    // Applies fontconfig's configured rules and defaults, which have to be in the pattern before
    // the match is asked for.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool found = false;
    // The name points into the match, so it is compared before the match is destroyed.
    FcChar8* name = nullptr;
    // fontconfig always answers some face: it is ours only if one of its family names is the one asked for.
    for (int i = 0; match && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        found = found || strcasecmp(reinterpret_cast<const char*>(name), wanted) == 0;
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

// Returns the pointer by reference, so that shared() can fill the slot and release() can clear it.
VSTGUI::CFontDesc*& sharedPanelFont()
{
    static VSTGUI::CFontDesc* font = nullptr;
    return font;
}

VSTGUI::CFontDesc*& sharedLabelFont()
{
    static VSTGUI::CFontDesc* font = nullptr;
    return font;
}

VSTGUI::CFontDesc*& sharedSelectorFont()
{
    static VSTGUI::CFontDesc* font = nullptr;
    return font;
}

VSTGUI::CFontDesc*& sharedTitleFont()
{
    static VSTGUI::CFontDesc* font = nullptr;
    return font;
}

VSTGUI::CFontDesc*& sharedHeadingFont()
{
    static VSTGUI::CFontDesc* font = nullptr;
    return font;
}

VSTGUI::CFontDesc* shared(VSTGUI::CFontDesc*& font, double size, int32_t style)
{
    if (!font)
        font = new VSTGUI::CFontDesc(family().c_str(), size, style);
    return font;
}
} // namespace

const std::string& family()
{
    // Checked once: a font installed later is not noticed while the module stays loaded.
    static const std::string chosen = installed(kDesignFamily) ? kDesignFamily : kNarrowFallback;
    return chosen;
}

VSTGUI::CFontDesc* panelFont() { return shared(sharedPanelFont(), 12., VSTGUI::kBoldFace); }

VSTGUI::CFontDesc* labelFont() { return shared(sharedLabelFont(), 11., VSTGUI::kNormalFace); }

VSTGUI::CFontDesc* selectorFont() { return shared(sharedSelectorFont(), 14.17, VSTGUI::kNormalFace); }

VSTGUI::CFontDesc* titleFont() { return shared(sharedTitleFont(), 22., VSTGUI::kBoldFace); }

VSTGUI::CFontDesc* headingFont() { return shared(sharedHeadingFont(), 20., VSTGUI::kNormalFace); }

void release()
{
    // Each slot is cleared as its font is let go, so a second call finds nothing to free.
    for (auto* font :
         {&sharedPanelFont(), &sharedLabelFont(), &sharedSelectorFont(), &sharedTitleFont(), &sharedHeadingFont()})
        if (*font)
            std::exchange(*font, nullptr)->forget();
}

} // namespace EditorFont
