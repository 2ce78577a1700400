/*
 * Keeps a value inside its range and passes changes and edit gestures on. setValue only stores and
 * redraws; the listener hears of a change when valueChanged is called. beginEdit and endEdit tell
 * the listener first and then the frame, and the editing flag keeps the two calls paired.
 */
#include "gui/ccontrol.h"

#include "gui/cframe.h"

#include <algorithm>

namespace VSTGUI {

CControl::CControl (const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
: CView (size),
  tag (tag),
  listener (listener)
{
	if (background)
		setBackground (background);
}

CControl::CControl (const CControl& other)
: CView (other),
  value (other.value),
  vmin (other.vmin),
  vmax (other.vmax),
  defaultValue (other.defaultValue),
  tag (other.tag),
  listener (other.listener)
{}

void CControl::setValue (float newValue)
{
	// std::clamp needs its bounds in order, so they are sorted here; a reversed range such as 1 to
	// 0 then works too.
	newValue = std::clamp (newValue, std::min (vmin, vmax), std::max (vmin, vmax));
	if (newValue != value)
	{
		value = newValue;
		invalid ();
	}
}

void CControl::setValueNormalized (float normalized)
{
	normalized = std::clamp (normalized, 0.f, 1.f);
	// In a range of -12 to 12, 0.75 gives -12 + 0.75 * 24 = 6.
	setValue (vmin + normalized * (vmax - vmin));
}

float CControl::getValueNormalized () const
{
	const float range = vmax - vmin;
	return range == 0.f ? 0.f : (value - vmin) / range;
}

void CControl::valueChanged ()
{
	if (listener)
		listener->valueChanged (this);
}

void CControl::beginEdit ()
{
	if (editing)
		return;
	// Set before the callbacks, so a beginEdit called from within one returns at once.
	editing = true;
	if (listener)
		listener->controlBeginEdit (this);
	if (auto* frame = getFrame ())
		frame->beginEdit (tag);
}

void CControl::endEdit ()
{
	if (!editing)
		return;
	editing = false;
	if (listener)
		listener->controlEndEdit (this);
	if (auto* frame = getFrame ())
		frame->endEdit (tag);
}

void CControl::removed (CView* parent)
{
	// A host must never be left inside a gesture that no release will close.
	endEdit ();
	// Comes after endEdit, which looks up the frame through getFrame.
	CView::removed (parent);
}

} // namespace VSTGUI
