/*
 * Declares the functions that draw the skin's images. They share one signature: a cairo context to
 * draw into and a description of the frame, from which painters take their size and, for the knob,
 * the position of its travel. Looks of the same control, such as resting and pressed, are separate
 * functions.
 */
#pragma once
// The painters of every skin image, grouped by the file that draws them.

#include "SkinCatalog.h"

namespace Ondrel3::Skin {

// PanelPainter.cpp
void paintBackground(cairo_t* cr, const FrameInfo& frame);
// The step field is laid out for a width of 600, whatever the frame says; only the title band and
// the bottom line follow frame.width.
void paintBackgroundSeq(cairo_t* cr, const FrameInfo& frame);

// CirclePainter.cpp
void paintBigCircle(cairo_t* cr, const FrameInfo& frame);
void paintMiddleCircle(cairo_t* cr, const FrameInfo& frame);
void paintSmallCircle(cairo_t* cr, const FrameInfo& frame);

// KnobPainter.cpp
void paintKnob(cairo_t* cr, const FrameInfo& frame);

// ChaserPainter.cpp
void paintStepChaser(cairo_t* cr, const FrameInfo& frame);
void paintPlayheadChaser(cairo_t* cr, const FrameInfo& frame);
void paintTargetSelector(cairo_t* cr, const FrameInfo& frame);

// SwitchPainter.cpp
void paintPushOff(cairo_t* cr, const FrameInfo& frame);
void paintPushPressed(cairo_t* cr, const FrameInfo& frame);
void paintPushGreen(cairo_t* cr, const FrameInfo& frame);
void paintDropDown(cairo_t* cr, const FrameInfo& frame);

// CommandButtonPainter.cpp
void paintRecall(cairo_t* cr, const FrameInfo& frame);
void paintRecallOn(cairo_t* cr, const FrameInfo& frame);
void paintClear(cairo_t* cr, const FrameInfo& frame);
void paintClearPressed(cairo_t* cr, const FrameInfo& frame);
void paintQuit(cairo_t* cr, const FrameInfo& frame);
void paintQuitPressed(cairo_t* cr, const FrameInfo& frame);
void paintHelp(cairo_t* cr, const FrameInfo& frame);
void paintHelpPressed(cairo_t* cr, const FrameInfo& frame);

// IconPainter.cpp
void paintMenuBurger(cairo_t* cr, const FrameInfo& frame);
void paintCheckmark(cairo_t* cr, const FrameInfo& frame);
void paintMenuParam(cairo_t* cr, const FrameInfo& frame);
void paintMenuStepSpeed(cairo_t* cr, const FrameInfo& frame);

// LogoPainter.cpp
void paintLogo(cairo_t* cr, const FrameInfo& frame);
// Only the horizontal centre follows the frame. The heights are fixed, with the last line of text
// on a baseline at 146, so the frame must be taller than that.
void paintMakerLogo(cairo_t* cr, const FrameInfo& frame);

} // namespace Ondrel3::Skin
