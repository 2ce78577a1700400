#pragma once
// The console report of the plug-in cases, followed by the ratios the plug-in's speed is held to, all worked out
// from the figures of this one run. Run once, a ratio is taken of the medians of the repetitions and of their
// minimum, which a busy moment of a shared machine cannot raise. Run in rounds (every case once per round), a
// ratio is taken within each round, whose cases ran seconds apart, and the rounds' median and spread are shown:
// a machine that changes speed every few seconds mostly moves both figures of a round together. The limit loop's
// figure (the same per-frame arithmetic as one tight loop, run on the same machine) is handed in with each round;
// a round without it leaves that ratio out.

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The block sizes every plug-in case runs at, as hosts run them.
inline constexpr std::array<int, 4> kBlockSizes {16, 64, 512, 1024};

class GoalReporter : public benchmark::ConsoleReporter
{
public:
    // The machine's context once, not again for every round.
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    // The runs reported from now on belong to the next round, whose limit loop ran at `limitNanoseconds` a frame.
    void beginRound(std::optional<double> limitNanoseconds = std::nullopt);
    // One line per goal whose cases ran; nothing when none did.
    void printGoals(std::ostream& out) const;

    // Nanoseconds per stereo frame of each case ("a_default/512") under a statistic: "median", "min", or "" for
    // a case run once.
    using Cases = std::map<std::string, double>;
    using Statistics = std::map<std::string, Cases>;

private:
    void printOneRun(std::ostream& out) const;
    void printRounds(std::ostream& out) const;
    void printHeader(std::ostream& out, const std::vector<std::string>& columns) const;

    struct Round
    {
        Statistics statistics;
        std::optional<double> limit;
    };
    // A round's cases under `statistic`, with its limit loop's figure as the case "limit/512".
    static Cases casesOf(const Round& round, const std::string& statistic);
    std::vector<const Round*> roundsRun() const;

    std::vector<Round> rounds {Round {}};
    bool contextShown = false;
};

// The minimum of the repetitions, as a statistic the benchmark library computes beside mean and median.
double minimumOf(const std::vector<double>& values);
