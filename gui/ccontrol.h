// A view with a value, a tag and a listener. Edit gestures (beginEdit/endEdit) reach the
// listener and, through the frame, the editor, so a host sees begin, perform and end.
#pragma once

#include "gui/cview.h"

namespace VSTGUI {

class CControl;

class IControlListener
{
public:
	virtual ~IControlListener () = default;
	virtual void valueChanged (CControl* control) = 0;
	virtual void controlBeginEdit (CControl*) {}
	virtual void controlEndEdit (CControl*) {}
};

class CControl : public CView
{
public:
	CControl (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1, CBitmap* background = nullptr);
	/** Copies value, range, tag and listener; the copy is not inside an edit gesture. */
	CControl (const CControl& other);

	/** Clamped to the range; redraws when it changes. */
	virtual void setValue (float value);
	virtual float getValue () const { return value; }
	void setValueNormalized (float normalized);
	float getValueNormalized () const;
	virtual void setMin (float newMin) { vmin = newMin; }
	float getMin () const { return vmin; }
	virtual void setMax (float newMax) { vmax = newMax; }
	float getMax () const { return vmax; }
	virtual void setDefaultValue (float newDefault) { defaultValue = newDefault; }
	float getDefaultValue () const { return defaultValue; }

	virtual void setTag (int32_t newTag) { tag = newTag; }
	int32_t getTag () const { return tag; }
	virtual void setListener (IControlListener* newListener) { listener = newListener; }
	IControlListener* getListener () const { return listener; }

	/** Tells the listener the value changed. */
	virtual void valueChanged ();
	/** Edit gestures do not nest: a second beginEdit while editing is ignored, and so is an
	    endEdit without a beginEdit. A control taken out of its frame ends an open gesture. */
	virtual void beginEdit ();
	virtual void endEdit ();
	bool isEditing () const { return editing; }

	void removed (CView* parent) override;

protected:
	float value {0.f};
	float vmin {0.f};
	float vmax {1.f};
	float defaultValue {0.5f};
	int32_t tag;
	IControlListener* listener;

private:
	bool editing {false};
};

} // namespace VSTGUI
