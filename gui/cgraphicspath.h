// A recorded vector path, replayed by the draw context when it is filled or stroked.
#pragma once

#include "gui/cbaseobject.h"
#include "gui/crect.h"

#include <vector>

namespace VSTGUI {

class CGraphicsPath : public CBaseObject
{
public:
	void addRect (const CRect& rect);
	/** A rectangle with quarter-circle corners; the radius is limited to half the shorter side. */
	void addRoundRect (const CRect& rect, CCoord radius);
	void addEllipse (const CRect& rect);
	void beginSubpath (const CPoint& start);
	void addLine (const CPoint& to);
	void closeSubpath ();
	/** Empties the path, keeping its storage for the next use. */
	void clear () { elements.clear (); }

	struct Element
	{
		enum class Kind
		{
			Rect,
			RoundRect,
			Ellipse,
			Begin,
			Line,
			Close
		} kind;
		CRect rect;
		CCoord radius {0.};
	};
	const std::vector<Element>& getElements () const { return elements; }
	bool isEmpty () const { return elements.empty (); }

private:
	std::vector<Element> elements;
};

} // namespace VSTGUI
