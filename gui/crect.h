// Rectangles as left, top, right, bottom in the coordinates of the owner's parent.
#pragma once

#include "gui/cpoint.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

// Four edges rather than an origin and a size, so width and height are derived. Nothing forces
// right to be beyond left or bottom beyond top; such a rectangle counts as empty until normalize
// swaps its edges. Most changing operations return the rectangle itself, so a caller that must
// keep the original works on a copy.
struct CRect
{
	CCoord left {0.};
	CCoord top {0.};
	CCoord right {0.};
	CCoord bottom {0.};

	constexpr CRect () = default;
	constexpr CRect (CCoord l, CCoord t, CCoord r, CCoord b) : left (l), top (t), right (r), bottom (b) {}
	// The second point is a size, not a corner: origin (10, 20) with size (30, 40) gives 10, 20,
	// 40, 60.
	constexpr CRect (const CPoint& origin, const CPoint& size)
	: left (origin.x),
	  top (origin.y),
	  right (origin.x + size.x),
	  bottom (origin.y + size.y)
	{}

	constexpr CRect& operator() (CCoord l, CCoord t, CCoord r, CCoord b)
	{
		left = l;
		top = t;
		right = r;
		bottom = b;
		return *this;
	}

	constexpr CCoord getWidth () const { return right - left; }
	constexpr CCoord getHeight () const { return bottom - top; }
	// Moves the right edge and keeps the left one; setHeight likewise keeps the top.
	constexpr CRect& setWidth (CCoord w)
	{
		right = left + w;
		return *this;
	}
	constexpr CRect& setHeight (CCoord h)
	{
		bottom = top + h;
		return *this;
	}
	constexpr CPoint getTopLeft () const { return {left, top}; }
	constexpr CPoint getTopRight () const { return {right, top}; }
	constexpr CPoint getBottomLeft () const { return {left, bottom}; }
	constexpr CPoint getBottomRight () const { return {right, bottom}; }
	constexpr CPoint getSize () const { return {getWidth (), getHeight ()}; }
	constexpr CPoint getCenter () const { return {left + getWidth () / 2., top + getHeight () / 2.}; }
	// Moves only these two edges, so the size changes; moveTo keeps the size.
	constexpr CRect& setTopLeft (const CPoint& p)
	{
		left = p.x;
		top = p.y;
		return *this;
	}
	constexpr CRect& setSize (const CPoint& s)
	{
		setWidth (s.x);
		return setHeight (s.y);
	}

	constexpr CRect& offset (CCoord dx, CCoord dy)
	{
		left += dx;
		right += dx;
		top += dy;
		bottom += dy;
		return *this;
	}
	constexpr CRect& offset (const CPoint& p) { return offset (p.x, p.y); }
	constexpr CRect& offsetInverse (const CPoint& p) { return offset (-p.x, -p.y); }
	// Shifts by the distance from the present corner, which carries right and bottom along.
	constexpr CRect& moveTo (CCoord x, CCoord y) { return offset (x - left, y - top); }
	constexpr CRect& moveTo (const CPoint& p) { return moveTo (p.x, p.y); }
	// Each side moves by the full amount, so the width shrinks by twice dx. Too large an inset
	// crosses the edges: 0 to 10 inset by 6 becomes 6 to 4, which isEmpty reports as empty.
	constexpr CRect& inset (CCoord dx, CCoord dy)
	{
		left += dx;
		right -= dx;
		top += dy;
		bottom -= dy;
		return *this;
	}
	constexpr CRect& inset (const CPoint& p) { return inset (p.x, p.y); }
	constexpr CRect& extend (CCoord dx, CCoord dy) { return inset (-dx, -dy); }
	// Moves the top-left corner to (0, 0), turning a view's rectangle into its own local area.
	constexpr CRect& originize () { return offset (-left, -top); }

	constexpr CRect& normalize ()
	{
		if (left > right)
			std::swap (left, right);
		if (top > bottom)
			std::swap (top, bottom);
		return *this;
	}

	constexpr bool isEmpty () const { return right <= left || bottom <= top; }

	/** Left and top edges inside, right and bottom edges outside. */
	constexpr bool pointInside (const CPoint& p) const
	{
		return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
	}

	// Touching edges do not overlap: 0 to 10 and 10 to 20 share no area.
	constexpr bool rectOverlap (const CRect& r) const
	{
		return right > r.left && left < r.right && bottom > r.top && top < r.bottom;
	}

	/** Cuts this rectangle to r; an empty intersection leaves an empty rectangle. */
	constexpr CRect& bound (const CRect& r)
	{
		left = std::max (left, r.left);
		top = std::max (top, r.top);
		// Uses the left edge already cut above, so the width cannot become negative: 0 to 10 cut
		// to 20 to 30 gives left 20 and right max (20, 10) = 20.
		right = std::max (left, std::min (right, r.right));
		bottom = std::max (top, std::min (bottom, r.bottom));
		return *this;
	}

	constexpr CRect& unite (const CRect& r)
	{
		// Empty rectangles add nothing, so a union begun from a default rectangle is not stretched
		// to the origin.
		if (r.isEmpty ())
			return *this;
		if (isEmpty ())
			return *this = r;
		left = std::min (left, r.left);
		top = std::min (top, r.top);
		right = std::max (right, r.right);
		bottom = std::max (bottom, r.bottom);
		return *this;
	}

	/** Grows outwards to whole pixels. */
	CRect& makeIntegral ()
	{
		// Low edges round down and high edges up, so 0.2 to 9.1 becomes 0 to 10 and nothing is cut
		// off.
		left = std::floor (left);
		top = std::floor (top);
		right = std::ceil (right);
		bottom = std::ceil (bottom);
		return *this;
	}

	constexpr bool operator== (const CRect& r) const
	{
		return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
	}
	constexpr bool operator!= (const CRect& r) const { return !(*this == r); }
};

} // namespace VSTGUI
