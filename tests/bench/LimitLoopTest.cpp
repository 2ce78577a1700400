/*
 * Tests how the limit loop's figure is obtained, first from text alone through localsMedian, then
 * by running a program through timeLimitLoop. The second group writes small shell scripts that act
 * as the program, so exit status, arguments and output can each be chosen. In both groups a
 * missing figure is an empty optional, not a zero.
 */
#include "LimitLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TEST(LimitLoop, TakesTheLocalsMedianFromItsPrintout)
{
    // The plain and v2d lines carry medians of their own, and the locals line also ends in
    // "(median)=1330x", which must not be taken for the figure.
    const std::string printout =
        "plain    block=512 frames/rep=2399744 reps=5 ns/frame min=16.66 median=16.90 max=17.00\n"
        "locals   block=512 frames/rep=2399744 reps=5 ns/frame min=15.43 median=15.67 max=15.72  "
        "RTF@48k(median)=1330x\n"
        "v2d      block=512 frames/rep=2399744 reps=5 ns/frame min=10.51 median=10.54 max=10.70\n";
    EXPECT_EQ(localsMedian(printout), 15.67);

    const struct
    {
        const char* printout;
        const char* why;
    } without[] = {
        {"plain block=512 median=16.90\nv2d block=512 median=10.54\n", "no locals line"},
        {"xlocals block=512 median=15.67\n", "another variant's name"},
        {"locals block=512 min=15.43 max=15.72\n", "no median"},
        {"locals block=512 median=fast\n", "a median that is no number"},
        {"locals block=512 median=15.67ns\n", "a median with more after it"},
        {"locals block=512 median=-1\n", "a median that is not positive"},
        {"", "nothing printed"},
    };
    for (const auto& c : without)
        EXPECT_EQ(localsMedian(c.printout), std::nullopt) << c.why;
}

class LimitLoopProgram : public ::testing::Test
{
protected:
    // A stand-in for the built limit loop: a script with `body`.
    std::string program(const std::string& body)
    {
        // The process id keeps parallel test processes apart, and the counter keeps apart the
        // scripts of one test.
        const auto path = std::filesystem::temp_directory_path() /
                          ("limit-loop-" + std::to_string(::getpid()) + "-" + std::to_string(scripts++));
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before it is run.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        made.push_back(path);
        return path.string();
    }
    ~LimitLoopProgram() override
    {
        for (const auto& path : made)
            std::filesystem::remove(path);
    }

    int scripts = 0;
    std::vector<std::filesystem::path> made;
};

TEST_F(LimitLoopProgram, RunsAtBlock512AndAnswersItsLocalsMedian)
{
    // Prints its figure only when asked for block 512, 50 s of audio and 5 repetitions.
    const std::string limit = program("[ \"$*\" = \"512 50 5\" ] && echo \"locals block=$1 median=15.25 max=16\"");
    EXPECT_EQ(timeLimitLoop(limit), 15.25);
}

TEST_F(LimitLoopProgram, AFailureGivesNoFigure)
{
    // The printed figure is well formed, so only the exit status can cause the empty result.
    EXPECT_EQ(timeLimitLoop(program("echo 'locals block=512 median=15.25'; exit 1")), std::nullopt)
        << "a failed self-check";
    // Here the script exits with zero, so the missing locals line decides.
    EXPECT_EQ(timeLimitLoop(program("echo 'limit: unknown option'")), std::nullopt) << "no figure printed";
    EXPECT_EQ(timeLimitLoop("/nonexistent/limit"), std::nullopt) << "no such program";
}

} // namespace
