// Drawing over a cairo context, in logical coordinates. The context keeps its own state stack
// (colours, line width, mode, alpha, font, clip, transform) and applies it to cairo when a
// primitive is drawn, so clip rectangles can be replaced freely. The cairo context must not be
// used by others while a CDrawContext draws into it.
#pragma once

#include "gui/cbaseobject.h"
#include "gui/ccolor.h"
#include "gui/cfontdesc.h"
#include "gui/cgraphicspath.h"
#include "gui/crect.h"

#include <cairo.h>
#include <string>
#include <vector>

namespace VSTGUI {

class CBitmap;

enum CDrawMode : int32_t
{
	kAliasing = 0,
	kAntiAliasing = 1,
	kNonIntegralMode = 0xF000000,
};

enum CDrawStyle
{
	kDrawStroked = 0,
	kDrawFilled,
	kDrawFilledAndStroked,
};

/** Translation and uniform or non-uniform scale, applied to the coordinates drawn after it. */
struct CGraphicsTransform
{
	double scaleX {1.};
	double scaleY {1.};
	double dx {0.};
	double dy {0.};

	CGraphicsTransform& translate (double x, double y)
	{
		dx += x;
		dy += y;
		return *this;
	}
	CGraphicsTransform& translate (const CPoint& p) { return translate (p.x, p.y); }
	CGraphicsTransform& scale (double sx, double sy)
	{
		scaleX *= sx;
		scaleY *= sy;
		dx *= sx;
		dy *= sy;
		return *this;
	}
};

class CDrawContext
{
public:
	using PointList = std::vector<CPoint>;
	enum PathDrawMode
	{
		kPathFilled,
		kPathFilledEvenOdd,
		kPathStroked
	};

	/** Draws into cr (whose current matrix maps logical units to device pixels); clip is the
	    drawable area in logical units. The caller keeps cr. */
	CDrawContext (cairo_t* cr, const CRect& clip);
	~CDrawContext ();

	void setFillColor (const CColor& color) { state.fillColor = color; }
	const CColor& getFillColor () const { return state.fillColor; }
	void setFrameColor (const CColor& color) { state.frameColor = color; }
	const CColor& getFrameColor () const { return state.frameColor; }
	void setFontColor (const CColor& color) { state.fontColor = color; }
	const CColor& getFontColor () const { return state.fontColor; }
	void setLineWidth (CCoord width) { state.lineWidth = width; }
	CCoord getLineWidth () const { return state.lineWidth; }
	void setDrawMode (int32_t mode) { state.drawMode = mode; }
	int32_t getDrawMode () const { return state.drawMode; }
	void setGlobalAlpha (float alpha) { state.globalAlpha = alpha < 0.f ? 0.f : (alpha > 1.f ? 1.f : alpha); }
	float getGlobalAlpha () const { return state.globalAlpha; }
	/** size 0 keeps the font's size, style −1 keeps its style. */
	void setFont (const CFontDesc* font, CCoord size = 0, int32_t style = -1);
	const CFontDesc& getFont () const { return state.font; }

	/** Replaces the clip, within the area the context was made for. */
	void setClipRect (const CRect& clip);
	CRect& getClipRect (CRect& clip) const;
	void resetClipRect ();

	void saveGlobalState ();
	void restoreGlobalState ();

	/** Logical-to-device scale of the current transform (the zoom, for a frame's window). */
	double getScaleFactor () const;
	/** The host's content scale where the device does not show it (an X11 window): it only
	    multiplies the scale bitmaps are chosen for. */
	void setContentScaleFactor (double factor) { contentScaleFactor = factor > 0. ? factor : 1.; }
	/** The drawing scale bitmap representations are chosen for. */
	double getBitmapScaleFactor () const { return getScaleFactor () * contentScaleFactor; }

	void drawLine (const CPoint& start, const CPoint& end);
	void drawLines (const PointList& points);
	void drawRect (const CRect& rect, CDrawStyle style = kDrawStroked);
	void drawEllipse (const CRect& rect, CDrawStyle style = kDrawStroked);
	void drawPolygon (const PointList& points, CDrawStyle style = kDrawStroked);
	/** Fills the one-unit square at point. */
	void drawPoint (const CPoint& point, const CColor& color);
	void drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint (0, 0), float alpha = 1.f);
	void drawString (UTF8StringPtr string, const CRect& rect, CHoriTxtAlign align = kCenterText, bool antialias = true);
	/** Draws with the baseline starting at point. */
	void drawString (UTF8StringPtr string, const CPoint& point, bool antialias = true);
	void drawString (const std::string& string, const CRect& rect, CHoriTxtAlign align = kCenterText,
	                 bool antialias = true)
	{
		drawString (string.c_str (), rect, align, antialias);
	}
	CCoord getStringWidth (UTF8StringPtr string);
	/** rect (logical) in the device pixels it covers, rounded outwards. */
	CRect toDevice (const CRect& rect) const;
	/** A copy of the pixels drawn so far under rect (logical), at device resolution; null when the
	    context draws into something other than an image. The caller destroys it. */
	cairo_surface_t* copyDrawnPixels (const CRect& rect) const;

	/** Fills rect with fully transparent pixels. */
	void clearRect (const CRect& rect);

	/** The caller releases the path with forget(). */
	CGraphicsPath* createGraphicsPath () { return new CGraphicsPath; }
	CGraphicsPath* createRoundRectGraphicsPath (const CRect& rect, CCoord radius);
	void drawGraphicsPath (CGraphicsPath* path, PathDrawMode mode = kPathFilled);

	/** Applies a transform until the object goes out of scope. */
	class Transform
	{
	public:
		Transform (CDrawContext& context, const CGraphicsTransform& transform);
		~Transform ();
		Transform (const Transform&) = delete;
		Transform& operator= (const Transform&) = delete;

	private:
		CDrawContext& context;
	};

	cairo_t* getCairo () const { return cr; }

private:
	struct State
	{
		CColor fillColor {kWhiteCColor};
		CColor frameColor {kBlackCColor};
		CColor fontColor {kBlackCColor};
		CCoord lineWidth {1.};
		int32_t drawMode {kAliasing};
		float globalAlpha {1.f};
		CFontDesc font {"DejaVu Sans", 12.};
		cairo_matrix_t matrix {};
		CRect deviceClip; // device pixels
	};

	void begin (bool antialias);
	void end ();
	void setSourceColor (const CColor& color);
	void applyFont ();
	bool strokeNeedsHalfPixel () const;
	void addPath (const CGraphicsPath& path);
	void fillOrStroke (CDrawStyle style);

	cairo_t* cr;
	State state;
	std::vector<State> stack;
	CRect deviceArea;
	double contentScaleFactor {1.};
	bool clipApplied {false};
	CRect appliedClip;
};

} // namespace VSTGUI
