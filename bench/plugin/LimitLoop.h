#pragma once
// The limit loop: the same per-frame arithmetic as the engine written as one tight loop, built from its own
// source. The plug-in benchmark runs it at the start of every round, so the first goal's ratio, like the others,
// compares figures the machine produced seconds apart.

#include <optional>
#include <string>

// The `locals` variant's median ns per stereo frame in the limit loop's printout; nothing when it has none.
std::optional<double> localsMedian(const std::string& printout);

// Runs `program` at block 512 (50 s of audio, 5 repetitions: about a second) and answers its `locals` median.
// Nothing when it does not start, fails, or prints no such figure.
std::optional<double> timeLimitLoop(const std::string& program);
