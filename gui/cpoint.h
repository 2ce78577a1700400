// Points in view coordinates (logical pixels, y grows downwards).
#pragma once

namespace VSTGUI {

using CCoord = double;

// A plain value pair. The named operations and the call operator change the point itself and
// return it for chaining, while binary + and - and the unary minus leave it alone and return a new
// point.
struct CPoint
{
	CCoord x {0.};
	CCoord y {0.};

	constexpr CPoint () = default;
	constexpr CPoint (CCoord x, CCoord y) : x (x), y (y) {}

	constexpr CPoint& offset (CCoord dx, CCoord dy)
	{
		x += dx;
		y += dy;
		return *this;
	}
	constexpr CPoint& offset (const CPoint& p) { return offset (p.x, p.y); }
	// Undoes offset with the same p: (15, 25) less (10, 20) is (5, 5).
	constexpr CPoint& offsetInverse (const CPoint& p) { return offset (-p.x, -p.y); }
	constexpr CPoint& operator() (CCoord nx, CCoord ny)
	{
		x = nx;
		y = ny;
		return *this;
	}

	constexpr CPoint operator+ (const CPoint& p) const { return {x + p.x, y + p.y}; }
	constexpr CPoint operator- (const CPoint& p) const { return {x - p.x, y - p.y}; }
	constexpr CPoint operator- () const { return {-x, -y}; }
	constexpr CPoint& operator+= (const CPoint& p) { return offset (p); }
	constexpr CPoint& operator-= (const CPoint& p) { return offsetInverse (p); }
	// Compares exactly, without a tolerance, so results of different roundings can differ.
	constexpr bool operator== (const CPoint& p) const { return x == p.x && y == p.y; }
	constexpr bool operator!= (const CPoint& p) const { return !(*this == p); }
};

} // namespace VSTGUI
