/*
 * Steps or jumps through a list of texts and reports the result as a value. The arrow strip and
 * the wheel compute a neighbouring index, the pop-up menu delivers one later through menuCallback,
 * and these all meet in choose, which wraps the change in an edit gesture. Parameter updates go
 * from setValue directly to showEntry, so they change the text and value without a gesture.
 */
#include "widgets/DropdownSpin.h"

#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "gui/coptionmenu.h"

#include <algorithm>

using namespace VSTGUI;

DropdownSpin::DropdownSpin (const CRect& size, IControlListener* listener, int32_t tag)
: CControl (size, listener, tag),
  font (makeOwned<CFontDesc> ("Tahoma", 14.17))
{}

void DropdownSpin::addItem (const std::string& text)
{
	entries.push_back (text);
	// The first entry is shown at once because index starts at 0; the value is left alone.
	if (entries.size () == 1)
		currentText = text;
}

void DropdownSpin::showEntry (int32_t newIndex)
{
	index = newIndex;
	currentText = entries[size_t (newIndex)];
	// The divisor is 0 for a single entry, so both callers turn away lists shorter than two before
	// coming here.
	CControl::setValue (float (newIndex) / float (entries.size () - 1));
	invalid ();
}

void DropdownSpin::setValue (float value)
{
	if (entries.size () < 2 || !(value >= 0.f && value <= 1.f))
		return;
	showEntry (int32_t (value * float (entries.size () - 1)));
}

void DropdownSpin::choose (int32_t newIndex)
{
	// Choosing the current entry again stops here, so stepping against either end of the list
	// opens no empty gesture.
	if (entries.size () < 2 || newIndex < 0 || newIndex >= getEntryCount () || newIndex == index)
		return;
	beginEdit ();
	showEntry (newIndex);
	valueChanged ();
	endEdit ();
}

void DropdownSpin::menuCallback (COptionMenu* menu)
{
	if (menu && menu->getCurrent ())
		choose (menu->getCurrentIndex ());
}

void DropdownSpin::popupList ()
{
	CFrame* frame = getFrame ();
	if (!frame)
		return;
	auto menu = makeOwned<COptionMenu> ();
	for (const auto& entry : entries)
		menu->addEntry (entry.c_str ());
	menu->setCurrent (index);
	CPoint where (getViewSize ().left, getViewSize ().bottom + 5);
	localToFrame (where);
	// The callback holds this reference, which keeps the control alive until the menu has
	// delivered its choice.
	SharedPointer<CView> self (this);
	menu->popup (frame, where, [self] (COptionMenu* chosen) {
		if (auto* spin = dynamic_cast<DropdownSpin*> (self.get ()))
			spin->menuCallback (chosen);
	});
}

CMouseEventResult DropdownSpin::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isLeftButton () || entries.size () < 2)
		return kMouseEventHandled;
	const CRect& size = getViewSize ();
	const CRect textArea (size.left, size.top, size.right - kArrowWidth, size.bottom);
	if (textArea.pointInside (where))
	{
		if (dropdown)
			popupList ();
		return kMouseEventHandled;
	}
	// The arrow strip: the upper half (and the middle line) steps back, the lower half forward.
	const double middle = size.top + size.getHeight () / 2.;
	// In a view 20 high with its top at 0 the middle is 10: a click at y 10 steps back, one at 11
	// steps forward.
	choose (std::clamp (index + (middle >= where.y ? -1 : 1), 0, getEntryCount () - 1));
	return kMouseEventHandled;
}

bool DropdownSpin::onWheel (const CPoint&, const CMouseWheelAxis& axis, const float& distance, const CButtonState&)
{
	if (axis == kMouseWheelAxisX)
		return false;
	if (distance != 0.f && entries.size () >= 2)
		choose (std::clamp (index + (distance > 0.f ? -1 : 1), 0, getEntryCount () - 1));
	return true;
}

void DropdownSpin::draw (CDrawContext* context)
{
	const CRect& r = getViewSize ();
	const double w = r.getWidth ();
	const double h = r.getHeight ();
	context->setDrawMode (kAntiAliasing);
	if (CBitmap* background = getBackground ())
		context->drawBitmap (background, r, CPoint (0, 0), 1.f);
	context->setFontColor (CColor (0, 0, 0, 255));
	context->setFont (font);
	context->drawString (currentText, CRect (r.left + 4, r.top - 1, r.left + w - 10, r.top + 20), kLeftText, true);
	context->setFillColor (CColor (255, 255, 255, 255));
	auto triangle = [&] (double x0, double y0, double x1, double y1, double x2, double y2) {
		context->drawPolygon (
		    {CPoint (r.left + x0, r.top + y0), CPoint (r.left + x1, r.top + y1), CPoint (r.left + x2, r.top + y2)},
		    kDrawFilled);
	};
	if (dropdown)
		triangle (w - 19, h / 2, w - 16, h / 2 + 6, w - 13, h / 2);
	// The arrows are centred in the 10 pixel strip and placed from the bottom edge. At height 20
	// they span 3 to 8 and 12 to 17, either side of the line where onMouseDown divides the strip.
	const double x = w - 5;
	triangle (x - 2, h - 12, x, h - 17, x + 2, h - 12);
	triangle (x - 2, h - 8, x, h - 3, x + 2, h - 8);
	setDirty (false);
}
