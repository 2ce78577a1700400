#include "widgets/ScaledBitmap.h"

using namespace VSTGUI;

bool addScaledBitmap (CBitmap* base, const std::string& fileName)
{
	if (!base)
		return false;
	const CCoord logicalWidth = base->getSize ().x;
	if (logicalWidth <= 0.)
		return false;
	auto loaded = owned (new CBitmap (CResourceDescription (fileName)));
	PlatformBitmapPtr platformBitmap = loaded->getPlatformBitmap ();
	if (!platformBitmap || platformBitmap->getSize ().x <= 0.)
		return false;
	// Taken from the widths, not from the name, so a file of the wrong size registers as what it is.
	platformBitmap->setScaleFactor (platformBitmap->getSize ().x / logicalWidth);
	return base->addBitmap (platformBitmap);
}

SharedPointer<MyBitmap> loadScaledBitmap (const std::string& baseName)
{
	auto bitmap = owned (new MyBitmap (CResourceDescription (baseName + ".png")));
	addScaledBitmap (bitmap, baseName + "_1.5x.png");
	addScaledBitmap (bitmap, baseName + "_2x.png");
	return bitmap;
}
