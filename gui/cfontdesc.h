// Font descriptions: family, size in logical pixels and style bits. Families are matched by
// fontconfig, so "Tahoma" draws with the closest installed face.
#pragma once

#include "gui/cbaseobject.h"

#include <string>

namespace VSTGUI {

enum CTxtFace : int32_t
{
	kNormalFace = 0,
	kBoldFace = 1 << 1,
	kItalicFace = 1 << 2,
};

enum CHoriTxtAlign
{
	kLeftText = 0,
	kCenterText,
	kRightText,
};

class CFontDesc : public CBaseObject
{
public:
	CFontDesc (UTF8StringPtr name = "", double size = 12., int32_t style = kNormalFace)
	: name (name ? name : ""),
	  size (size),
	  style (style)
	{}

	const std::string& getName () const { return name; }
	double getSize () const { return size; }
	int32_t getStyle () const { return style; }
	void setName (UTF8StringPtr newName) { name = newName ? newName : ""; }
	void setSize (double newSize) { size = newSize; }
	void setStyle (int32_t newStyle) { style = newStyle; }

private:
	std::string name;
	double size;
	int32_t style;
};

using CFontRef = CFontDesc*;

/** Shared default fonts; they live as long as the module. */
extern const CFontRef kSystemFont;
extern const CFontRef kNormalFontVeryBig;
extern const CFontRef kNormalFontBig;
extern const CFontRef kNormalFont;
extern const CFontRef kNormalFontSmall;

} // namespace VSTGUI
