// Skin images with their larger renderings: base name N loads "N.png" and attaches "N_1.5x.png" and
// "N_2x.png" as representations, so each draw can use the one that fits the drawing scale.
#pragma once

#include "widgets/MyBitmap.h"

#include <string>

/** Attaches the file as a further representation of base, with the scale factor its pixel width
    has to the base's logical width. False when the file is missing or unreadable, when base is
    empty (no logical width to compare with), or when the toolkit refuses the representation. */
bool addScaledBitmap (VSTGUI::CBitmap* base, const std::string& fileName);

/** The base file of baseName (without ".png") with its "_1.5x" and "_2x" files attached where they
    exist. A missing base file gives an empty bitmap. */
VSTGUI::SharedPointer<MyBitmap> loadScaledBitmap (const std::string& baseName);
