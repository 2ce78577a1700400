/*
 * Runs another program, captures what it prints and picks one figure from it. timeLimitLoop()
 * builds the arguments, printoutOf() runs the child with its standard output on a pipe, and
 * localsMedian() parses the text. A child that does not start, exits badly or prints no usable
 * figure gives an empty optional.
 */
#include "LimitLoop.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Starts `program` with its standard output into `output`; its pid, or -1.
pid_t spawnInto(const std::string& program, char* const* argv, int output, int unused)
{
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    pid_t pid = -1;
    // These calls return an error number instead of setting errno. The child also closes its copy
    // of the pipe's read end.
    if (posix_spawn_file_actions_adddup2(&actions, output, 1) != 0 ||
        posix_spawn_file_actions_addclose(&actions, unused) != 0 ||
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string readToEnd(int input)
{
    std::string text;
    char chunk[4096];
    // A read interrupted by a signal is repeated; end of file and other errors both end with the
    // text so far.
    for (;;) {
        const ssize_t got = ::read(input, chunk, sizeof chunk);
        if (got > 0)
            text.append(chunk, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            return text;
    }
}

bool exitedWithZero(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program's standard output, or nothing when it could not be started or did not exit with 0.
std::optional<std::string> printoutOf(const std::string& program, char* const* argv)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    // The parent closes its own write end before reading, or it would never see end of file.
    const pid_t pid = spawnInto(program, argv, ends[1], ends[0]);
    ::close(ends[1]);
    // Reading comes before waiting: a child that had filled the pipe would block and never exit.
    const std::string printout = pid > 0 ? readToEnd(ends[0]) : std::string();
    ::close(ends[0]);
    if (pid <= 0 || !exitedWithZero(pid))
        return std::nullopt;
    return printout;
}

} // namespace

std::optional<double> localsMedian(const std::string& printout)
{
    std::istringstream lines(printout);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word != "locals")
            continue;
        while (words >> word) {
            if (word.rfind("median=", 0) != 0)
                continue;
            const char* text = word.c_str() + 7;
            char* end = nullptr;
            const double median = std::strtod(text, &end);
            // The whole word has to be a number: "median=12.5" counts, while "median=12.5ns" ends
            // the search with nothing.
            if (end != text && *end == '\0' && std::isfinite(median) && median > 0.0)
                return median;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<double> timeLimitLoop(const std::string& program)
{
    // argv takes writable characters, hence local strings, which outlive the call.
    std::string name = program, block = "512", seconds = "50", repetitions = "5";
    char* argv[] = {name.data(), block.data(), seconds.data(), repetitions.data(), nullptr};
    const auto printout = printoutOf(program, argv);
    return printout ? localsMedian(*printout) : std::nullopt;
}
