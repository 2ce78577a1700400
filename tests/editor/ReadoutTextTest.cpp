// The read-out texts against values worked out by hand from the engine's laws.
#include "editor/ReadoutText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Formats control values through ReadoutText and compares the strings exactly with a table of
// expected texts. Each row holds a closure, so the call runs inside the test and rows can use
// different functions and arguments. One test walks the table and prints the label of a row that
// fails; a second checks the percent truncation directly.
struct ReadoutCase
{
	const char* what;
	std::function<std::string ()> text;
	const char* expected;
};

const TimeBase k44k120 {44100., 120.};
// The slower tempo lengthens the bar to 117600 samples but leaves the minimum alone: 344 + 0.125 x
// 117256 = 15001.
const TimeBase k44k90 {44100., 90.};
// The rounded minimum makes the shortest time depend on the rate: 374 / 48 = 7.792 ms against 344
// / 44.1 = 7.800 ms.
const TimeBase k48k120 {48000., 120.};

// Free times: minimum m = round(0.0078 x rate) (344 at 44.1 kHz, 374 at 48 kHz), longest one bar of
// four beats; the line delays by the integer part of m + t^3 (bar - m) samples.
const ReadoutCase kCases[] = {
    {"volume 0", [] { return ReadoutText::volume (0.); }, "-inf dB"},
    {"volume 0.5", [] { return ReadoutText::volume (0.5); }, "-6.021 dB"},
    {"volume 0.75", [] { return ReadoutText::volume (0.75); }, "-2.499 dB"},
    {"volume 1", [] { return ReadoutText::volume (1.); }, "0.000 dB"},
    {"dry/wet 0", [] { return ReadoutText::dryWet (0.); }, "100% / 0%"},
    {"dry/wet 0.25", [] { return ReadoutText::dryWet (0.25); }, "100% / 50%"},
    {"dry/wet 0.5", [] { return ReadoutText::dryWet (0.5); }, "100% / 100%"},
    {"dry/wet 1", [] { return ReadoutText::dryWet (1.); }, "0% / 100%"},
    {"synced 0", [] { return ReadoutText::time (0., true, k44k120); }, "1/128 BAR"},
    {"synced 0.29 truncates", [] { return ReadoutText::time (0.29, true, k44k120); }, "1/32 BAR"},
    {"synced 0.5", [] { return ReadoutText::time (0.5, true, k44k120); }, "1/8 BAR"},
    {"synced 0.7", [] { return ReadoutText::time (0.7, true, k44k120); }, "1/4 BAR"},
    {"synced 1", [] { return ReadoutText::time (1., true, k44k120); }, "1 BAR"},
    {"synced beyond the table", [] { return ReadoutText::syncedTime (1.1); }, ""},
    {"free 0 at 120 BPM", [] { return ReadoutText::time (0., false, k44k120); }, "7.800 ms"},      // 344
    {"free 0.5 at 120 BPM", [] { return ReadoutText::time (0.5, false, k44k120); }, "256.825 ms"}, // 11326
    {"free 1 at 120 BPM", [] { return ReadoutText::time (1., false, k44k120); }, "2000.000 ms"},   // 88200
    {"free 0.5 at 90 BPM", [] { return ReadoutText::time (0.5, false, k44k90); }, "340.159 ms"},   // 15001
    {"free 1 at 90 BPM", [] { return ReadoutText::time (1., false, k44k90); }, "2666.667 ms"},     // 117600
    {"free 0 at 48 kHz", [] { return ReadoutText::time (0., false, k48k120); }, "7.792 ms"},       // 374
    {"free 1 at 48 kHz", [] { return ReadoutText::time (1., false, k48k120); }, "2000.000 ms"},    // 96000
    {"free with no time base yet",
     [] {
	     // A tempo of 0 gives no usable bar length; the expected text is that of a bar at 120 BPM.
	     return ReadoutText::time (1., false, TimeBase {0., 0.});
     },
     "2000.000 ms"},
    {"feedback 0.257", [] { return ReadoutText::feedback (0.257); }, "25 %"},
    {"feedback 0.29", [] { return ReadoutText::feedback (0.29); }, "29 %"},
    {"feedback 1", [] { return ReadoutText::feedback (1.); }, "100 %"},
    {"filter 0", [] { return ReadoutText::filter (0.); }, "LP 100%"},
    {"filter 0.25", [] { return ReadoutText::filter (0.25); }, "LP 50%"},
    {"filter 0.3", [] { return ReadoutText::filter (0.3); }, "LP 40%"},
    {"filter 0.5", [] { return ReadoutText::filter (0.5); }, "0%"},
    {"filter 0.7", [] { return ReadoutText::filter (0.7); }, "HP 40%"},
    {"filter 1", [] { return ReadoutText::filter (1.); }, "HP 100%"},
};

TEST (ReadoutText, MatchesTheEngineForEveryControl)
{
	// The expected texts follow 20 log10 (v) for volume, a wet share of 2v below the middle, and
	// twice the distance from 0.5 for the filter.
	for (const auto& readout : kCases)
		EXPECT_EQ (readout.text (), readout.expected) << readout.what;
}

TEST (ReadoutText, WholePercentTruncatesWithoutLosingOneToRounding)
{
	// In doubles 0.29 x 100 falls just below 29 and (0.7 - 0.5) x 2 just below 0.4, so bare
	// truncation would show 28 and 39.
	EXPECT_EQ (ReadoutText::wholePercent (0.4), 40);
	// Any allowance for rounding has to stay small: 99.9 is still 99.
	EXPECT_EQ (ReadoutText::wholePercent (0.999), 99);
	EXPECT_EQ (ReadoutText::wholePercent (0.), 0);
}

} // namespace
