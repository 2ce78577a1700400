#include "gui/cfontdesc.h"

namespace VSTGUI {

namespace {
// Objects of the module itself (not of the heap), so they are gone when the module unloads. Views
// take and drop references on them; the module's own reference keeps them from deleting themselves.
CFontDesc systemFont ("DejaVu Sans", 12.);
CFontDesc normalFontVeryBig ("DejaVu Sans", 18.);
CFontDesc normalFontBig ("DejaVu Sans", 14.);
CFontDesc normalFont ("DejaVu Sans", 12.);
CFontDesc normalFontSmall ("DejaVu Sans", 11.);
} // namespace

const CFontRef kSystemFont = &systemFont;
const CFontRef kNormalFontVeryBig = &normalFontVeryBig;
const CFontRef kNormalFontBig = &normalFontBig;
const CFontRef kNormalFont = &normalFont;
const CFontRef kNormalFontSmall = &normalFontSmall;

} // namespace VSTGUI
