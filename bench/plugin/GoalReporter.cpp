#include "GoalReporter.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr const char* kCounter = "time_per_frame";

struct Goal
{
    const char* what;
    const char* bound;
    // The ratio (or figure) under one statistic, or nothing when a case it needs did not run.
    std::function<std::optional<double>(const std::string&)> value;
};

} // namespace

double minimumOf(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

void GoalReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto counter = run.counters.find(kCounter);
        if (run.error_occurred || counter == run.counters.end())
            continue;
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (!single && run.run_type != Run::RT_Aggregate)
            continue;
        // "BM_Plugin/a_default" and "512" make "a_default/512".
        const std::string& function = run.run_name.function_name;
        const std::string scene = function.substr(function.find('/') + 1);
        figures[single ? "" : run.aggregate_name][scene + "/" + run.run_name.args] = counter->second.value * 1e9;
    }
}

std::optional<double> GoalReporter::figure(const std::string& statistic, const std::string& scene, int block) const
{
    const auto cases = figures.find(statistic);
    if (cases == figures.end())
        return std::nullopt;
    const auto found = cases->second.find(scene + "/" + std::to_string(block));
    if (found == cases->second.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> GoalReporter::statistics() const
{
    std::vector<std::string> names;
    for (const char* name : {"median", "min", ""})
        if (figures.count(name))
            names.emplace_back(name);
    return names;
}

void GoalReporter::printGoals(std::ostream& out) const
{
    const auto ratio = [this](const char* scene, int block, const char* overScene, int overBlock) {
        return [=, this](const std::string& statistic) -> std::optional<double> {
            const auto a = figure(statistic, scene, block);
            const auto b = figure(statistic, overScene, overBlock);
            if (!a || !b)
                return std::nullopt;
            return *a / *b;
        };
    };
    const std::vector<Goal> goals = {
        {"whole plug-in at block 512 / limit loop", "<= 1.5",
         [this](const std::string& statistic) -> std::optional<double> {
             const auto a = figure(statistic, "a_default", 512);
             if (!a || !limit)
                 return std::nullopt;
             return *a / *limit;
         }},
        {"default, block 64 / block 1024", "<= 1.05", ratio("a_default", 64, "a_default", 1024)},
        {"five Active lanes / default, block 512", "<= 1.15", ratio("b_five_active_lanes", 512, "a_default", 512)},
        {"five Active lanes / default, block 1024", "<= 1.15", ratio("b_five_active_lanes", 1024, "a_default", 1024)},
        {"freeze / default, block 512", "<= 1.15", ratio("c_freeze", 512, "a_default", 512)},
        {"freeze / default, block 1024", "<= 1.15", ratio("c_freeze", 1024, "a_default", 1024)},
        {"silent tail at block 512, ns per frame", "<= 2",
         [this](const std::string& statistic) { return figure(statistic, "d_silent_tail", 512); }},
    };

    const std::vector<std::string> columns = statistics();
    if (columns.empty())
        return;
    char line[160];
    out << "\nGoals from this run";
    if (limit)
        out << " (limit loop `locals` at block 512: " << *limit << " ns per frame)";
    out << "\n";
    std::snprintf(line, sizeof line, "  %-44s", "");
    out << line;
    for (const std::string& column : columns) {
        std::snprintf(line, sizeof line, "%9s", column.empty() ? "single" : column.c_str());
        out << line;
    }
    out << "   goal\n";
    for (const Goal& goal : goals) {
        std::vector<std::optional<double>> values;
        for (const std::string& column : columns)
            values.push_back(goal.value(column));
        if (std::none_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }))
            continue;
        std::snprintf(line, sizeof line, "  %-44s", goal.what);
        out << line;
        for (const auto& v : values) {
            if (v)
                std::snprintf(line, sizeof line, "%9.3f", *v);
            else
                std::snprintf(line, sizeof line, "%9s", "-");
            out << line;
        }
        out << "   " << goal.bound << "\n";
    }
}
