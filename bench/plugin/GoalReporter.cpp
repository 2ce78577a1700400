/*
 * Collects the per-frame time of each benchmark case as the library reports it, and turns the
 * collected figures into a table of goals. ReportRuns files each figure in the newest round, under
 * its statistic and a key such as "a_default/512"; beginRound opens the next round, so it has to
 * come before that round's runs. printGoals then evaluates the goals on the cases of each round,
 * with the limit loop's figure mixed in, and prints one table for a single round or the spread
 * over several. A case that did not run travels as an empty optional, and a goal left without any
 * figure is dropped from the table.
 */
#include "GoalReporter.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

constexpr const char* kCounter = "time_per_frame";

// One line of the table. The bound is text to print beside the figures; no code compares them with
// it.
struct Goal
{
    const char* what;
    const char* bound;
    // The ratio (or figure) from one set of cases, or nothing when a case it needs did not run.
    std::function<std::optional<double>(const GoalReporter::Cases&)> value;
};

std::optional<double> figure(const GoalReporter::Cases& cases, const std::string& scene, int block)
{
    // The key has to be spelled as ReportRuns builds it, scene, slash, block size, or the goal
    // silently counts as not run.
    const auto found = cases.find(scene + "/" + std::to_string(block));
    if (found == cases.end())
        return std::nullopt;
    return found->second;
}

// A block's fixed cost in ns from every block size of `scene` that ran: the slope of ns per frame against
// 1 / block, fitted by least squares. The smallest blocks weigh most, where the fixed cost shows most and a
// percent of noise moves the figure least. Nothing when fewer than two sizes ran.
std::optional<double> fittedFixedCost(const GoalReporter::Cases& cases, const char* scene)
{
    std::vector<std::pair<double, double>> points; // 1 / block, ns per frame
    for (int block : kBlockSizes)
        if (const auto value = figure(cases, scene, block))
            points.emplace_back(1.0 / block, *value);
    // One point has no slope: its variance is 0 and the division below would be 0 / 0. Two
    // different block sizes make the variance positive.
    if (points.size() < 2)
        return std::nullopt;
    double meanX = 0.0, meanY = 0.0;
    for (const auto& [x, y] : points) {
        meanX += x;
        meanY += y;
    }
    meanX /= static_cast<double>(points.size());
    meanY /= static_cast<double>(points.size());
    double covariance = 0.0, variance = 0.0;
    for (const auto& [x, y] : points) {
        covariance += (x - meanX) * (y - meanY);
        variance += (x - meanX) * (x - meanX);
    }
    // For a cost of 20 ns per frame plus 100 ns per block, blocks 16 and 64 give 26.25 and 21.5625
    // ns; the slope is 4.6875 / (1/16 - 1/64) = 100 ns.
    return covariance / variance;
}

// The order of this list is the order of the printed lines. Scene names are kept as bare pointers,
// so they must be string literals or live as long as the goals.
std::vector<Goal> goals()
{
    // A figure worked out from two cases' figures, or nothing when either case did not run.
    const auto fromTwo = [](const char* scene, int block, const char* otherScene, int otherBlock, auto combine) {
        // Captures by copy, because the returned function is called after fromTwo has returned and
        // its parameters are gone.
        return [=](const GoalReporter::Cases& cases) -> std::optional<double> {
            const auto a = figure(cases, scene, block);
            const auto b = figure(cases, otherScene, otherBlock);
            if (!a || !b)
                return std::nullopt;
            return combine(*a, *b);
        };
    };
    const auto ratio = [fromTwo](const char* scene, int block, const char* overScene, int overBlock) {
        return fromTwo(scene, block, overScene, overBlock, [](double a, double b) { return a / b; });
    };
    // The two-size estimate solves the same line as the fit: 21.5625 ns at block 64 and 20.0977 at
    // 1024 differ by 1.4648, and divided by 1/64 - 1/1024 that makes 100 ns.
    return {
        {"whole plug-in at block 512 / limit loop", "<= 1.5", ratio("a_default", 512, "limit", 512)},
        {"default, block 64 / block 1024", "<= 1.05", ratio("a_default", 64, "a_default", 1024)},
        // What blocks of 64 pay on top of blocks of 1024 is a block's fixed cost less a sixteenth of it.
        {"default, fixed cost of a block, ns", "< ~100",
         fromTwo("a_default", 64, "a_default", 1024,
                 [](double short64, double long1024) { return (short64 - long1024) / (1.0 / 64 - 1.0 / 1024); })},
        {"default, fixed cost, fit of all blocks, ns", "< ~100",
         [](const GoalReporter::Cases& cases) { return fittedFixedCost(cases, "a_default"); }},
        {"five Active lanes / default, block 512", "<= 1.15", ratio("b_five_active_lanes", 512, "a_default", 512)},
        {"five Active lanes / default, block 1024", "<= 1.15", ratio("b_five_active_lanes", 1024, "a_default", 1024)},
        {"freeze / default, block 512", "<= 1.15", ratio("c_freeze", 512, "a_default", 512)},
        {"freeze / default, block 1024", "<= 1.15", ratio("c_freeze", 1024, "a_default", 1024)},
        {"silent tail at block 512, ns per frame", "<= 2",
         [](const GoalReporter::Cases& cases) { return figure(cases, "d_silent_tail", 512); }},
    };
}

// Takes its own copy to sort, so the caller's order stays. The values must not be empty, which
// callers check first; 3, 1, 2, 10 give 2.5.
double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Nine characters wide like the column titles in printHeader, with a dash for a missing figure, so
// the columns stay aligned.
void printCell(std::ostream& out, const std::optional<double>& value)
{
    char cell[32];
    if (value)
        std::snprintf(cell, sizeof cell, "%9.3f", *value);
    else
        std::snprintf(cell, sizeof cell, "%9s", "-");
    out << cell;
}

void printLabel(std::ostream& out, const char* label)
{
    // Two spaces and 44 padded characters make 46; a text too long for the buffer is cut, and one
    // over 44 shifts its line.
    char cell[64];
    std::snprintf(cell, sizeof cell, "  %-44s", label);
    out << cell;
}

} // namespace

double minimumOf(const std::vector<double>& values)
{
    // min_element of an empty range returns the end, which must not be dereferenced.
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

bool GoalReporter::ReportContext(const Context& context)
{
    // True tells the library to go on; false would make it skip the benchmarks.
    if (contextShown)
        return true;
    contextShown = true;
    return ConsoleReporter::ReportContext(context);
}

void GoalReporter::ReportRuns(const std::vector<Run>& runs)
{
    // The usual console lines come first and include the runs that the loop below passes over.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto counter = run.counters.find(kCounter);
        if (run.error_occurred || counter == run.counters.end())
            continue;
        // A case run once is stored under the empty statistic. Of a repeated case the aggregates
        // are stored, and its single repetitions are skipped.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (!single && run.run_type != Run::RT_Aggregate)
            continue;
        // "BM_Plugin/a_default" and "512" make "a_default/512".
        const std::string& function = run.run_name.function_name;
        // Without a slash, find returns npos, npos + 1 wraps to 0 and the whole name is kept.
        const std::string scene = function.substr(function.find('/') + 1);
        // Seconds become nanoseconds: 2.31e-8 is stored as 23.1. A case reported twice in one
        // round keeps its last figure.
        rounds.back().statistics[single ? "" : run.aggregate_name][scene + "/" + run.run_name.args] =
            counter->second.value * 1e9;
    }
}

void GoalReporter::beginRound(std::optional<double> limitNanoseconds)
{
    // The list starts with one empty round, so the first call fills that one instead of adding
    // another. A round in which nothing was stored is reused too, and its limit replaced.
    if (!rounds.back().statistics.empty())
        rounds.emplace_back();
    rounds.back().limit = limitNanoseconds;
}

GoalReporter::Cases GoalReporter::casesOf(const Round& round, const std::string& statistic)
{
    const auto found = round.statistics.find(statistic);
    Cases cases = found != round.statistics.end() ? found->second : Cases {};
    // Added to the copy, whatever the statistic, so the median and the minimum columns divide by
    // the same limit figure.
    if (round.limit)
        cases["limit/512"] = *round.limit;
    return cases;
}

std::vector<const GoalReporter::Round*> GoalReporter::roundsRun() const
{
    // The pointers lead into the rounds vector and hold until beginRound adds to it.
    std::vector<const Round*> run;
    for (const Round& round : rounds)
        if (!round.statistics.empty())
            run.push_back(&round);
    return run;
}

void GoalReporter::printGoals(std::ostream& out) const
{
    const size_t ran = roundsRun().size();
    if (ran == 1)
        printOneRun(out);
    else if (ran > 1)
        printRounds(out);
}

void GoalReporter::printHeader(std::ostream& out, const std::vector<std::string>& columns) const
{
    // Finishes the title line that the caller left open, then writes the column titles. A limit is
    // optional per round, so their number can be smaller than the number of rounds.
    std::vector<double> limits;
    for (const Round* round : roundsRun())
        if (round->limit)
            limits.push_back(*round->limit);
    if (limits.size() == 1) {
        out << " (limit loop `locals` at block 512: " << limits.front() << " ns per frame)";
    } else if (!limits.empty()) {
        out << " (limit loop `locals` at block 512, run in each round: median " << medianOf(limits) << ", "
            << *std::min_element(limits.begin(), limits.end()) << " to "
            << *std::max_element(limits.begin(), limits.end()) << " ns per frame)";
    }
    out << "\n";
    printLabel(out, "");
    char cell[32];
    for (const std::string& column : columns) {
        std::snprintf(cell, sizeof cell, "%9s", column.c_str());
        out << cell;
    }
    out << "   goal\n";
}

void GoalReporter::printOneRun(std::ostream& out) const
{
    const Round& run = *roundsRun().front();
    std::vector<std::string> columns;
    // Fixes the column order and leaves out statistics that were not reported; others, such as the
    // mean, are stored but not shown here.
    for (const char* name : {"median", "min", ""})
        if (run.statistics.count(name))
            columns.emplace_back(name);
    out << "\nGoals from this run";
    // The empty name stays in columns as the lookup key; the copy shows it as "single".
    std::vector<std::string> titles = columns;
    std::replace(titles.begin(), titles.end(), std::string(), std::string("single"));
    printHeader(out, titles);
    for (const Goal& goal : goals()) {
        std::vector<std::optional<double>> values;
        for (const std::string& column : columns)
            values.push_back(goal.value(casesOf(run, column)));
        // A goal with a figure in at least one column is printed, with dashes in the others.
        if (std::none_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }))
            continue;
        printLabel(out, goal.what);
        for (const auto& v : values)
            printCell(out, v);
        out << "   " << goal.bound << "\n";
    }
}

void GoalReporter::printRounds(std::ostream& out) const
{
    out << "\nGoals from this run's rounds, each ratio taken within a round";
    printHeader(out, {"median", "lowest", "highest", "rounds"});
    for (const Goal& goal : goals()) {
        // A round that lacks a case for this goal adds nothing, so the count in the last column
        // can be lower than the number of rounds run.
        std::vector<double> values;
        for (const Round* round : roundsRun()) {
            // A round's cases repeated: their median; run once: the one figure.
            if (const auto value = goal.value(casesOf(*round, round->statistics.count("median") ? "median" : "")))
                values.push_back(*value);
        }
        if (values.empty())
            continue;
        printLabel(out, goal.what);
        // Same order as the titles above: ratios 1.02, 1.10 and 1.04 print as 1.040, 1.020, 1.100
        // and 3 rounds.
        printCell(out, medianOf(values));
        printCell(out, *std::min_element(values.begin(), values.end()));
        printCell(out, *std::max_element(values.begin(), values.end()));
        char count[32];
        std::snprintf(count, sizeof count, "%9zu", values.size());
        out << count << "   " << goal.bound << "\n";
    }
}
