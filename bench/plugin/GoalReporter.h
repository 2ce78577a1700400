#pragma once
// The console report of the plug-in cases, followed by the ratios the plug-in's speed is held to, all worked out
// from the figures of this one run: the medians of the repetitions, and their minimum, which a busy moment of a
// shared machine cannot raise. The limit loop's figure (the same per-frame arithmetic as one tight loop, run on
// the same machine) is handed in; without it that ratio is left out.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class GoalReporter : public benchmark::ConsoleReporter
{
public:
    explicit GoalReporter(std::optional<double> limitNanoseconds) : limit(limitNanoseconds) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    // One line per goal whose cases ran; nothing when none did.
    void printGoals(std::ostream& out) const;

private:
    // Nanoseconds per stereo frame of a case ("a_default/512") under a statistic: "median", "min", or "" for a
    // case run once.
    std::optional<double> figure(const std::string& statistic, const std::string& scene, int block) const;
    std::vector<std::string> statistics() const;

    std::map<std::string, std::map<std::string, double>> figures;
    std::optional<double> limit;
};

// The minimum of the repetitions, as a statistic the benchmark library computes beside mean and median.
double minimumOf(const std::vector<double>& values);
