// The skin's own bitmap type: a toolkit bitmap loaded from a file of the bundle's resources.
#pragma once

#include "gui/cbitmap.h"

class MyBitmap : public VSTGUI::CBitmap
{
public:
	explicit MyBitmap (const VSTGUI::CResourceDescription& description) : CBitmap (description) {}
};
