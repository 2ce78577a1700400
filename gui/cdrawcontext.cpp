/*
 * Draws shapes, text and bitmaps through cairo while keeping colours, font, matrix and clip in a
 * state struct of its own. A drawing call runs begin, which brings cairo's clip and matrix in line
 * with that struct, then builds a path, sets a colour, paints and finishes with end. Saving and
 * restoring the global state just pushes and pops the struct, so cairo learns of a change at the
 * next begin. The clip is held in device pixels and so stays put when the matrix changes.
 */
#include "gui/cdrawcontext.h"

#include "gui/cbitmap.h"

#include <cmath>

namespace VSTGUI {

namespace {
// Two opposite corners are enough for a matrix that scales and moves, which is what Transform
// builds. Normalizing puts the edges back in order after a negative scale.
CRect transformRect (const cairo_matrix_t& matrix, const CRect& rect)
{
	double x1 = rect.left, y1 = rect.top, x2 = rect.right, y2 = rect.bottom;
	cairo_matrix_transform_point (&matrix, &x1, &y1);
	cairo_matrix_transform_point (&matrix, &x2, &y2);
	return CRect (x1, y1, x2, y2).normalize ();
}

void addRoundRectPath (cairo_t* cr, const CRect& rect, CCoord radius)
{
	// The radius is held to half the shorter side so that the arcs cannot overlap: a 40 x 10
	// rectangle with radius 8 gets 5.
	const CCoord limit = std::min (rect.getWidth (), rect.getHeight ()) / 2.;
	const CCoord r = std::max (0., std::min (radius, limit));
	constexpr double quarter = M_PI / 2.;
	cairo_new_sub_path (cr);
	// cairo_arc draws a straight line from the current point to the start of its arc, so the four
	// corners also produce the sides. The order is clockwise from the top right.
	cairo_arc (cr, rect.right - r, rect.top + r, r, -quarter, 0.);
	cairo_arc (cr, rect.right - r, rect.bottom - r, r, 0., quarter);
	cairo_arc (cr, rect.left + r, rect.bottom - r, r, quarter, 2. * quarter);
	cairo_arc (cr, rect.left + r, rect.top + r, r, 2. * quarter, 3. * quarter);
	cairo_close_path (cr);
}

void addEllipsePath (cairo_t* cr, const CRect& rect)
{
	// A scale of zero cannot be inverted and would put cr into an error state, after which it
	// draws nothing more.
	if (rect.getWidth () <= 0. || rect.getHeight () <= 0.)
		return;
	cairo_matrix_t saved;
	cairo_get_matrix (cr, &saved);
	cairo_new_sub_path (cr);
	cairo_translate (cr, rect.left + rect.getWidth () / 2., rect.top + rect.getHeight () / 2.);
	cairo_scale (cr, rect.getWidth () / 2., rect.getHeight () / 2.);
	cairo_arc (cr, 0., 0., 1., 0., 2. * M_PI);
	// The points are already in the path, so the matrix can go back now. A later stroke then has
	// an even width instead of one stretched with the circle.
	cairo_set_matrix (cr, &saved);
	cairo_close_path (cr);
}
} // namespace

CDrawContext::CDrawContext (cairo_t* cr, const CRect& clip) : cr (cr)
{
	cairo_get_matrix (cr, &state.matrix);
	// This is the outer limit for the life of the context; setClipRect cannot reach beyond it.
	deviceArea = transformRect (state.matrix, clip);
	state.deviceClip = deviceArea;
}

CDrawContext::~CDrawContext ()
{
	// Balances the one cairo_save that begin leaves open, so cr must still exist when the context
	// ends.
	if (clipApplied)
		cairo_restore (cr);
}

void CDrawContext::setFont (const CFontDesc* font, CCoord size, int32_t style)
{
	// Works on a copy, so the size and style set below do not change the caller's font. A size of
	// 0 or less, or a negative style, keeps the present one.
	if (font)
		state.font = CFontDesc (font->getName ().c_str (), font->getSize (), font->getStyle ());
	if (size > 0)
		state.font.setSize (size);
	if (style >= 0)
		state.font.setStyle (style);
}

void CDrawContext::setClipRect (const CRect& clip)
{
	// Bounded by the whole area and not by the present clip, so a new clip may be larger than the
	// one before it.
	state.deviceClip = transformRect (state.matrix, clip).bound (deviceArea);
}

CRect& CDrawContext::getClipRect (CRect& clip) const
{
	cairo_matrix_t inverse = state.matrix;
	// A matrix with a zero scale has no inverse; the clip is then reported as empty.
	if (cairo_matrix_invert (&inverse) != CAIRO_STATUS_SUCCESS)
		return clip = CRect ();
	return clip = transformRect (inverse, state.deviceClip);
}

void CDrawContext::resetClipRect ()
{
	state.deviceClip = deviceArea;
}

void CDrawContext::saveGlobalState ()
{
	stack.push_back (state);
}

void CDrawContext::restoreGlobalState ()
{
	// A restore without a matching save is ignored.
	if (stack.empty ())
		return;
	state = stack.back ();
	stack.pop_back ();
}

CRect CDrawContext::toDevice (const CRect& rect) const
{
	CRect device = transformRect (state.matrix, rect);
	// Rounds outwards so that partly covered pixels count: 1.2 to 3.5 becomes 1 to 4.
	return CRect (std::floor (device.left), std::floor (device.top), std::ceil (device.right),
	              std::ceil (device.bottom));
}

// The caller owns the returned surface and has to destroy it. The answer is null when the target
// is not an image surface or the area is empty.
cairo_surface_t* CDrawContext::copyDrawnPixels (const CRect& rect) const
{
	cairo_surface_t* target = cairo_get_target (cr);
	if (cairo_surface_get_type (target) != CAIRO_SURFACE_TYPE_IMAGE)
		return nullptr;
	const CRect device = toDevice (rect);
	if (device.isEmpty ())
		return nullptr;
	// Drawing that cairo still holds back must reach the pixels before they are read.
	cairo_surface_flush (target);
	cairo_surface_t* copy = cairo_image_surface_create (cairo_image_surface_get_format (target),
	                                                    int (device.getWidth ()), int (device.getHeight ()));
	cairo_t* copier = cairo_create (copy);
	// Replaces the pixels of the copy, alpha included, instead of blending over them.
	cairo_set_operator (copier, CAIRO_OPERATOR_SOURCE);
	cairo_set_source_surface (copier, target, -device.left, -device.top);
	cairo_paint (copier);
	cairo_destroy (copier);
	return copy;
}

double CDrawContext::getScaleFactor () const
{
	// The length of the transformed x axis, so a mirrored matrix still gives a positive factor.
	return std::hypot (state.matrix.xx, state.matrix.yx);
}

void CDrawContext::begin (bool antialias)
{
	// The clip is applied once and kept until it changes: clipping for every primitive would
	// cost more than drawing most of them.
	if (!clipApplied || appliedClip != state.deviceClip)
	{
		// A cairo clip can only shrink, so the old one is dropped by a restore before the new one
		// is set.
		if (clipApplied)
			cairo_restore (cr);
		cairo_save (cr);
		// deviceClip is in device pixels, so no matrix may apply while it is added.
		cairo_identity_matrix (cr);
		cairo_new_path (cr);
		cairo_rectangle (cr, state.deviceClip.left, state.deviceClip.top, state.deviceClip.getWidth (),
		                 state.deviceClip.getHeight ());
		cairo_clip (cr);
		clipApplied = true;
		appliedClip = state.deviceClip;
	}
	// Set on each call and after the clip, because the restore and the identity matrix above both
	// replace the matrix.
	cairo_set_matrix (cr, &state.matrix);
	cairo_new_path (cr);
	cairo_set_antialias (cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CDrawContext::end ()
{
	cairo_new_path (cr);
}

void CDrawContext::setSourceColor (const CColor& color)
{
	// The two alphas multiply: a colour at 0.5 under a global alpha of 0.5 is drawn at 0.25.
	cairo_set_source_rgba (cr, color.normRed (), color.normGreen (), color.normBlue (),
	                       color.getNormAlpha () * state.globalAlpha);
}

bool CDrawContext::strokeNeedsHalfPixel () const
{
	if (state.drawMode & kNonIntegralMode)
		return false;
	// Decided in logical pixels, so that a drawing looks the same at every zoom.
	return std::lround (state.lineWidth) % 2 == 1;
}

void CDrawContext::fillOrStroke (CDrawStyle style)
{
	if (style == kDrawFilled || style == kDrawFilledAndStroked)
	{
		setSourceColor (state.fillColor);
		// A plain fill would clear the path that the stroke below still needs.
		if (style == kDrawFilledAndStroked)
			cairo_fill_preserve (cr);
		else
			cairo_fill (cr);
	}
	if (style == kDrawStroked || style == kDrawFilledAndStroked)
	{
		setSourceColor (state.frameColor);
		cairo_set_line_width (cr, state.lineWidth);
		cairo_stroke (cr);
	}
}

void CDrawContext::drawLine (const CPoint& start, const CPoint& end)
{
	drawLines ({start, end});
}

void CDrawContext::drawLines (const PointList& points)
{
	if (points.size () < 2)
		return;
	begin (state.drawMode & kAntiAliasing);
	// Odd line widths sit on pixel centres, so a one-pixel line covers one pixel row.
	const double half = strokeNeedsHalfPixel () ? 0.5 : 0.;
	// Each pair of points is a separate line, and a last point without a partner is skipped: three
	// points draw one line.
	for (size_t i = 0; i + 1 < points.size (); i += 2)
	{
		// A one-pixel line at y = 10 would cover 9.5 to 10.5; shifted by a half it covers 10 to
		// 11.
		cairo_move_to (cr, points[i].x + half, points[i].y + half);
		cairo_line_to (cr, points[i + 1].x + half, points[i + 1].y + half);
	}
	fillOrStroke (kDrawStroked);
	end ();
}

void CDrawContext::drawRect (const CRect& rect, CDrawStyle style)
{
	begin (state.drawMode & kAntiAliasing);
	// Filling and stroking use different rectangles, so they run as two passes and not as one
	// fillOrStroke call with both.
	if (style != kDrawStroked)
	{
		cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
		fillOrStroke (kDrawFilled);
	}
	if (style != kDrawFilled)
	{
		// The frame lies inside the rectangle.
		CRect inner (rect);
		// A stroke is centred on its path. With a line width of 2 the path moves in by 1, and the
		// stroke covers the outer 2 pixels of the rectangle.
		inner.inset (state.lineWidth / 2., state.lineWidth / 2.);
		cairo_rectangle (cr, inner.left, inner.top, inner.getWidth (), inner.getHeight ());
		fillOrStroke (kDrawStroked);
	}
	end ();
}

void CDrawContext::drawEllipse (const CRect& rect, CDrawStyle style)
{
	begin (state.drawMode & kAntiAliasing);
	if (style != kDrawStroked)
	{
		addEllipsePath (cr, rect);
		fillOrStroke (kDrawFilled);
	}
	if (style != kDrawFilled)
	{
		CRect inner (rect);
		inner.inset (state.lineWidth / 2., state.lineWidth / 2.);
		// If the inset leaves no width or height, no path is added and the frame is not drawn.
		addEllipsePath (cr, inner);
		fillOrStroke (kDrawStroked);
	}
	end ();
}

void CDrawContext::drawPolygon (const PointList& points, CDrawStyle style)
{
	if (points.size () < 2)
		return;
	begin (state.drawMode & kAntiAliasing);
	cairo_move_to (cr, points.front ().x, points.front ().y);
	for (size_t i = 1; i < points.size (); ++i)
		cairo_line_to (cr, points[i].x, points[i].y);
	cairo_close_path (cr);
	// Fill and stroke share one path here, so half of the line lies outside the polygon, unlike in
	// drawRect.
	fillOrStroke (style);
	end ();
}

void CDrawContext::drawPoint (const CPoint& point, const CColor& color)
{
	begin (false);
	// The point is one logical pixel: at a scale of 2 it covers 2 x 2 device pixels.
	cairo_rectangle (cr, point.x, point.y, 1., 1.);
	setSourceColor (color);
	cairo_fill (cr);
	end ();
}

void CDrawContext::drawBitmap (CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
	if (!bitmap || dest.isEmpty ())
		return;
	auto representation = bitmap->getBestPlatformBitmapForScaleFactor (getBitmapScaleFactor ());
	bitmap->releaseUnusedRepresentations (representation);
	cairo_surface_t* surface = representation ? representation->getSurface () : nullptr;
	if (!surface)
		return;
	const double scale = representation->getScaleFactor ();
	const CPoint pixels = representation->getSize ();
	// The source area in the representation's pixels; a sub-surface keeps filtering from
	// sampling the neighbouring frames of a film strip.
	const double sx = std::clamp (std::round (offset.x * scale), 0., pixels.x);
	const double sy = std::clamp (std::round (offset.y * scale), 0., pixels.y);
	// A destination 40 wide takes 80 pixels from a 2x image, or fewer if the image ends sooner.
	const double sw = std::min (pixels.x - sx, std::round (dest.getWidth () * scale));
	const double sh = std::min (pixels.y - sy, std::round (dest.getHeight () * scale));
	if (sw <= 0. || sh <= 0.)
		return;
	cairo_surface_t* source = cairo_surface_create_for_rectangle (surface, sx, sy, sw, sh);
	begin (true);
	// This inner save confines the bitmap's clip and scale, so the clip recorded in appliedClip is
	// still in force afterwards.
	cairo_save (cr);
	// The size comes from the pixels found and not from dest, so a bitmap smaller than dest is not
	// stretched.
	cairo_rectangle (cr, dest.left, dest.top, sw / scale, sh / scale);
	cairo_clip (cr);
	cairo_translate (cr, dest.left, dest.top);
	cairo_scale (cr, 1. / scale, 1. / scale);
	cairo_set_source_surface (cr, source, 0., 0.);
	// Repeats the edge pixels outwards, so that filtering does not fade the border into
	// transparency.
	cairo_pattern_set_extend (cairo_get_source (cr), CAIRO_EXTEND_PAD);
	cairo_pattern_set_filter (cairo_get_source (cr), CAIRO_FILTER_GOOD);
	cairo_paint_with_alpha (cr, std::clamp (alpha, 0.f, 1.f) * state.globalAlpha);
	cairo_restore (cr);
	end ();
	cairo_surface_destroy (source);
}

void CDrawContext::applyFont ()
{
	const int32_t style = state.font.getStyle ();
	cairo_select_font_face (cr, state.font.getName ().c_str (),
	                        (style & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
	                        (style & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size (cr, state.font.getSize ());
}

void CDrawContext::drawString (UTF8StringPtr string, const CRect& rect, CHoriTxtAlign align, bool antialias)
{
	if (!string || !*string || rect.isEmpty ())
		return;
	begin (antialias);
	// Keeps the text clip, font and colour from outlasting this call.
	cairo_save (cr);
	cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
	cairo_clip (cr);
	applyFont ();
	cairo_text_extents_t text;
	cairo_font_extents_t font;
	cairo_text_extents (cr, string, &text);
	cairo_font_extents (cr, &font);
	double x = rect.left;
	// In a rectangle 100 wide, a text with an advance of 40 starts 30 from the left when centred
	// and 60 from it when set right.
	if (align == kCenterText)
		x = rect.left + (rect.getWidth () - text.x_advance) / 2.;
	else if (align == kRightText)
		x = rect.right - text.x_advance;
	// Centres the font's height, not that of the letters, so the baseline is the same for every
	// string. With an ascent of 10 and a descent of 2 it lies 4 below the middle.
	const double y = rect.top + rect.getHeight () / 2. + (font.ascent - font.descent) / 2.;
	cairo_move_to (cr, std::round (x), std::round (y));
	setSourceColor (state.fontColor);
	cairo_show_text (cr, string);
	cairo_restore (cr);
	end ();
}

// The point is the left end of the baseline, and the text is cut only by the context's clip.
void CDrawContext::drawString (UTF8StringPtr string, const CPoint& point, bool antialias)
{
	if (!string || !*string)
		return;
	begin (antialias);
	applyFont ();
	cairo_move_to (cr, point.x, point.y);
	setSourceColor (state.fontColor);
	cairo_show_text (cr, string);
	end ();
}

CCoord CDrawContext::getStringWidth (UTF8StringPtr string)
{
	if (!string || !*string)
		return 0.;
	// Measuring needs the same matrix and font as drawing, so cairo is set up first although
	// nothing is painted.
	begin (true);
	applyFont ();
	cairo_text_extents_t text;
	cairo_text_extents (cr, string, &text);
	end ();
	// The advance includes trailing spaces and is the width that drawString aligns by.
	return text.x_advance;
}

void CDrawContext::clearRect (const CRect& rect)
{
	begin (false);
	cairo_set_operator (cr, CAIRO_OPERATOR_CLEAR);
	cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
	cairo_fill (cr);
	// begin does not set the operator, so leaving it at CLEAR would make later drawing erase.
	cairo_set_operator (cr, CAIRO_OPERATOR_OVER);
	end ();
}

CGraphicsPath* CDrawContext::createRoundRectGraphicsPath (const CRect& rect, CCoord radius)
{
	// The path is made with new and handed to the caller.
	auto* path = new CGraphicsPath;
	path->addRoundRect (rect, radius);
	return path;
}

void CDrawContext::addPath (const CGraphicsPath& path)
{
	using Kind = CGraphicsPath::Element::Kind;
	for (const auto& element : path.getElements ())
	{
		const CRect& r = element.rect;
		switch (element.kind)
		{
			case Kind::Rect: cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ()); break;
			case Kind::RoundRect: addRoundRectPath (cr, r, element.radius); break;
			case Kind::Ellipse: addEllipsePath (cr, r); break;
			// Begin and Line elements hold a single point, stored in the left and top of the
			// rectangle.
			case Kind::Begin: cairo_move_to (cr, r.left, r.top); break;
			case Kind::Line: cairo_line_to (cr, r.left, r.top); break;
			case Kind::Close: cairo_close_path (cr); break;
		}
	}
}

void CDrawContext::drawGraphicsPath (CGraphicsPath* path, PathDrawMode mode)
{
	if (!path || path->isEmpty ())
		return;
	begin (state.drawMode & kAntiAliasing);
	addPath (*path);
	if (mode == kPathStroked)
	{
		fillOrStroke (kDrawStroked);
	}
	else
	{
		cairo_set_fill_rule (cr, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
		fillOrStroke (kDrawFilled);
		// Back to cairo's default, because begin does not set the fill rule and drawPolygon relies
		// on it.
		cairo_set_fill_rule (cr, CAIRO_FILL_RULE_WINDING);
	}
	end ();
}

CDrawContext::Transform::Transform (CDrawContext& context, const CGraphicsTransform& transform) : context (context)
{
	context.saveGlobalState ();
	cairo_matrix_t applied;
	cairo_matrix_init (&applied, transform.scaleX, 0., 0., transform.scaleY, transform.dx, transform.dy);
	cairo_matrix_t combined;
	// The new transform applies first and the existing matrix second. With scale 2 and dx 10
	// inside an outer scale of 3, x = 5 becomes 20 and then 60.
	cairo_matrix_multiply (&combined, &applied, &context.state.matrix);
	context.state.matrix = combined;
}

CDrawContext::Transform::~Transform ()
{
	// Only the matrix goes back: colours set inside the scope stay, as callers expect.
	const cairo_matrix_t matrix = context.stack.back ().matrix;
	// The clip goes back together with the matrix, so a setClipRect made inside the scope ends
	// with it.
	const CRect clip = context.stack.back ().deviceClip;
	// Removes the entry pushed by the constructor, so saves made inside the scope must be restored
	// before it ends.
	context.stack.pop_back ();
	context.state.matrix = matrix;
	context.state.deviceClip = clip;
}

} // namespace VSTGUI
