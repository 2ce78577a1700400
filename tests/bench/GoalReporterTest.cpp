#include "GoalReporter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// A case as the plug-in benchmark reports it: "BM_Plugin/<scene>/<block>", ns per frame in the counter.
Run caseRun(const std::string& scene, int block, double nanoseconds, const std::string& aggregate = "")
{
    Run run;
    run.run_name.function_name = "BM_Plugin/" + scene;
    run.run_name.args = std::to_string(block);
    run.run_type = aggregate.empty() ? Run::RT_Iteration : Run::RT_Aggregate;
    run.aggregate_name = aggregate;
    run.repetitions = aggregate.empty() ? 1 : 9;
    run.iterations = 1;
    run.real_accumulated_time = 1e-6;
    run.cpu_accumulated_time = 1e-6;
    run.counters["time_per_frame"] = benchmark::Counter(nanoseconds * 1e-9);
    return run;
}

// The goal line that starts with `what`, or "" when the table has none.
std::string goalLine(const std::string& table, const std::string& what)
{
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);)
        if (line.find("  " + what) == 0)
            return line;
    return "";
}

class GoalReporterTest : public ::testing::Test
{
protected:
    GoalReporterTest() { reporter.SetOutputStream(&runLines); }

    std::string goals()
    {
        std::ostringstream table;
        reporter.printGoals(table);
        return table.str();
    }

    std::ostringstream runLines;
    GoalReporter reporter;
};

TEST_F(GoalReporterTest, RoundsTakeEachRatioWithinARound)
{
    // The machine slows down between rounds: the separate medians (15 / 12) would give 1.25, a ratio no round had.
    const double block64[] = {30.0, 15.0, 12.0};
    const double block1024[] = {20.0, 10.0, 12.0};
    for (int round = 0; round < 3; ++round) {
        reporter.beginRound();
        reporter.ReportRuns({caseRun("a_default", 64, block64[round]), caseRun("a_default", 1024, block1024[round])});
    }
    const std::string table = goals();
    const std::string line = goalLine(table, "default, block 64 / block 1024");
    EXPECT_NE(line.find("1.500    1.000    1.500        3   <= 1.05"), std::string::npos) << table;
    // The fixed cost of a block from the same two figures: 64 * 1024 / 960 ns for every ns per frame between them.
    EXPECT_NE(goalLine(table, "default, fixed cost of a block, ns").find("341.333    0.000  682.667        3"),
              std::string::npos)
        << table;
    // Fitted to two block sizes, the fixed cost is the same figure.
    EXPECT_NE(goalLine(table, "default, fixed cost, fit of all blocks, ns").find("341.333    0.000  682.667        3"),
              std::string::npos)
        << table;
    // Goals whose cases did not run, and the limit loop's ratio without its figure, are left out.
    EXPECT_EQ(goalLine(table, "freeze / default, block 512"), "") << table;
    EXPECT_EQ(goalLine(table, "whole plug-in at block 512 / limit loop"), "") << table;
}

TEST_F(GoalReporterTest, RoundsOfRepeatedCasesUseTheirMedians)
{
    // The limit loop slows down with the machine in the second round, but less: its ratio moves too.
    for (const auto& [slower, limit] : {std::pair {1.0, 20.0}, std::pair {2.0, 30.0}}) {
        reporter.beginRound(limit);
        reporter.ReportRuns({caseRun("a_default", 512, 10.0 * slower, "median"), caseRun("a_default", 512, 1.0, "min"),
                             caseRun("b_five_active_lanes", 512, 11.0 * slower, "median")});
    }
    const std::string table = goals();
    EXPECT_NE(goalLine(table, "five Active lanes / default, block 512").find("1.100    1.100    1.100        2"),
              std::string::npos)
        << table;
    // 10 / 20 and 20 / 30, each within its round.
    EXPECT_NE(goalLine(table, "whole plug-in at block 512 / limit loop").find("0.583    0.500    0.667        2"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("run in each round: median 25, 20 to 30 ns per frame"), std::string::npos) << table;
}

TEST_F(GoalReporterTest, OneRunShowsEachStatisticAsAColumn)
{
    reporter.beginRound();
    reporter.ReportRuns({caseRun("c_freeze", 1024, 12.0, "median"), caseRun("c_freeze", 1024, 11.0, "min"),
                         caseRun("a_default", 1024, 10.0, "median"), caseRun("a_default", 1024, 10.0, "min"),
                         caseRun("d_silent_tail", 1024, 0.9, "median")});
    const std::string table = goals();
    EXPECT_NE(table.find("median      min   goal"), std::string::npos) << table;
    EXPECT_NE(goalLine(table, "freeze / default, block 1024").find("1.200    1.100   <= 1.15"), std::string::npos)
        << table;
    EXPECT_EQ(goalLine(table, "silent tail at block 512, ns per frame"), "") << table;
}

TEST_F(GoalReporterTest, FittedFixedCostBarelyMovesWithOneSlowLargeBlock)
{
    // 100 ns a block and 13 ns a frame, but the block of 1024 ran half a nanosecond a frame slow: the two-point
    // figure loses a third of the fixed cost, the fit over every size under a twentieth.
    reporter.beginRound();
    reporter.ReportRuns({caseRun("a_default", 16, 13.0 + 100.0 / 16), caseRun("a_default", 64, 13.0 + 100.0 / 64),
                         caseRun("a_default", 512, 13.0 + 100.0 / 512),
                         caseRun("a_default", 1024, 13.0 + 100.0 / 1024 + 0.5)});
    const std::string table = goals();
    EXPECT_NE(goalLine(table, "default, fixed cost of a block, ns").find("65.867"), std::string::npos) << table;
    EXPECT_NE(goalLine(table, "default, fixed cost, fit of all blocks, ns").find("96.162"), std::string::npos) << table;
}

TEST_F(GoalReporterTest, NothingRunNothingShown)
{
    reporter.beginRound();
    EXPECT_EQ(goals(), "");
}

} // namespace
