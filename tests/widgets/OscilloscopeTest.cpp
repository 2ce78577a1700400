// The scope's reduction of scope bytes to envelope points, its scrolling, and when it asks to be
// redrawn: only while the trace changes.
#include "widgets/Oscilloscope.h"

#include "gui/offscreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace VSTGUI;

namespace {

// Every sample has the same level, so a test can tell from the byte count alone how many windows
// complete.
std::vector<int8_t> bytes (size_t count, int8_t value)
{
	return std::vector<int8_t> (count, value);
}

void feed (Oscilloscope& scope, const std::vector<int8_t>& samples)
{
	scope.process (samples.data (), int32_t (samples.size ()));
}

TEST (Oscilloscope, ATickOfAudioMakesTwoPointsAndCarriesTheRest)
{
	auto scope = owned (new Oscilloscope (CRect (0, 0, 600, 57)));
	EXPECT_EQ (scope->getWindowLength (), 176);
	// 441 samples fill two windows of 176 (352 samples); the other 89 must stay in the unfinished
	// window for the next call.
	feed (*scope, bytes (441, 64)); // 10 ms at 44.1 kHz
	EXPECT_EQ (scope->getPointCount (), 2);
	EXPECT_EQ (scope->getWindowCount (), 89);
}

TEST (Oscilloscope, SmoothsPeaksOverOneMillisecondAt44k)
{
	auto scope = owned (new Oscilloscope (CRect (0, 0, 600, 57)));
	// The time constant goes through float first, because the exact comparison of a needs the same
	// rounding. Here a is about 0.867, so two full peaks give about 0.133 and then 0.248.
	const double a = std::exp (-2. * M_PI / (double (0.001f) * 44100.));
	EXPECT_DOUBLE_EQ (scope->getSmoother ().a, a);
	scope->addValues (1.f);
	scope->addValues (1.f);
	EXPECT_FLOAT_EQ (scope->getPoint (0), float (1. - a));
	EXPECT_FLOAT_EQ (scope->getPoint (1), float ((1. - a) * a + (1. - a)));
}

TEST (Oscilloscope, OnlyPositiveSamplesRaiseThePeak)
{
	auto scope = owned (new Oscilloscope (CRect (0, 0, 600, 57)));
	scope->setWindowLength (4);
	// With windows of 4, the first holds only negative samples and yields 0, the second holds the
	// 127, and the ninth sample is left over.
	feed (*scope, {-128, -50, -1, -100, 127, 0, 0, 0, 0});
	ASSERT_EQ (scope->getPointCount (), 2);
	EXPECT_EQ (scope->getPoint (0), 0.f);
	EXPECT_GT (scope->getPoint (1), 0.f);
}

TEST (Oscilloscope, KeepsOnePointPerColumnWithinItsBuffer)
{
	auto scope = owned (new Oscilloscope (CRect (0, 0, 600, 57)));
	for (int i = 0; i < 600; ++i)
		scope->addValues (0.f);
	scope->addValues (1.f);
	EXPECT_EQ (scope->getPointCount (), 600);
	EXPECT_GT (scope->getPoint (599), 0.f); // newest at the right, the oldest dropped
	auto wide = owned (new Oscilloscope (CRect (0, 0, 2000, 57)));
	// The view is wider than the buffer, so kCapacity sets the limit here and not the 2000
	// columns.
	for (int i = 0; i < 1700; ++i)
		wide->addValues (0.5f);
	EXPECT_EQ (wide->getPointCount (), Oscilloscope::kCapacity);
	wide->setWindowLength (0);
	EXPECT_EQ (wide->getWindowLength (), 1);
}

TEST (Oscilloscope, StopsAskingForRedrawsOnceSilenceHasFlattenedIt)
{
	auto scope = owned (new Oscilloscope (CRect (0, 0, 600, 57)));
	// 700 windows are more than the 600 columns, so the whole trace is loud before the silence
	// starts.
	feed (*scope, bytes (176 * 700, 100));
	EXPECT_TRUE (scope->needsRedraw ());
	int redraws = 0;
	for (int tick = 0; tick < 100; ++tick) // one second of idle ticks, 16383 zeros each
	{
		// Each tick completes about 93 windows, so seven ticks push the loud points out of the 600
		// columns.
		feed (*scope, bytes (16383, 0));
		if (scope->needsRedraw ())
		{
			++redraws;
			renderView (scope);
			scope->notify (nullptr, nullptr); // (not its timer: nothing happens)
		}
	}
	EXPECT_GT (redraws, 0);
	EXPECT_LT (redraws, 100);
	EXPECT_FALSE (scope->needsRedraw ());
	// 200 samples complete at least one window of 176, whatever the silence left over.
	feed (*scope, bytes (200, 100));
	EXPECT_TRUE (scope->needsRedraw ()); // sound again
}

} // namespace
