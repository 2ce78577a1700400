#pragma once
// A fader's tail drawn as a straight line from a value down towards 0: each point is the point before it less
// `step`, rounded to a float, exactly as the faders have always drawn it.

#include "InstructionSet.h"

// points[0] = from, points[i] = float(points[i - 1] - step), for i < count. Every instruction set draws the same
// bits.
void drawFadeLine(float* points, int count, float from, double step,
                  InstructionSet set = widestInstructionSet()) noexcept;
