#include "gui/cfontdesc.h"

namespace VSTGUI {

namespace {
// Never released: views of any editor instance may refer to them until the module unloads.
CFontDesc* makeDefaultFont (double size, int32_t style = kNormalFace)
{
	return new CFontDesc ("DejaVu Sans", size, style);
}
} // namespace

const CFontRef kSystemFont = makeDefaultFont (12.);
const CFontRef kNormalFontVeryBig = makeDefaultFont (18.);
const CFontRef kNormalFontBig = makeDefaultFont (14.);
const CFontRef kNormalFont = makeDefaultFont (12.);
const CFontRef kNormalFontSmall = makeDefaultFont (11.);

} // namespace VSTGUI
