/*
 * Records shapes and sub-path steps as elements in call order, drawing nothing itself; a sub-path
 * is a begin, its lines and then a close.
 */
#include "gui/cgraphicspath.h"

namespace VSTGUI {

void CGraphicsPath::addRect (const CRect& rect)
{
	elements.push_back ({Element::Kind::Rect, rect});
}

void CGraphicsPath::addRoundRect (const CRect& rect, CCoord radius)
{
	elements.push_back ({Element::Kind::RoundRect, rect, radius});
}

void CGraphicsPath::addEllipse (const CRect& rect)
{
	elements.push_back ({Element::Kind::Ellipse, rect});
}

void CGraphicsPath::beginSubpath (const CPoint& start)
{
	// A point is stored as a rectangle of no size: (3, 4) becomes (3, 4, 3, 4).
	elements.push_back ({Element::Kind::Begin, CRect (start.x, start.y, start.x, start.y)});
}

void CGraphicsPath::addLine (const CPoint& to)
{
	elements.push_back ({Element::Kind::Line, CRect (to.x, to.y, to.x, to.y)});
}

void CGraphicsPath::closeSubpath ()
{
	elements.push_back ({Element::Kind::Close, {}});
}

} // namespace VSTGUI
