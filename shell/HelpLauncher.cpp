#include "shell/HelpLauncher.h"

#include "shell/ManualUrl.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace Ondrel3Help {

namespace {

// Launches not yet reaped. Main thread only; freed with the module.
std::vector<pid_t>& pendingLaunches()
{
    static std::vector<pid_t> pending;
    return pending;
}

// Exited (reaped now) or no longer ours to wait for (a host that reaps every child took it).
bool hasFinished(pid_t pid)
{
    int status = 0;
    pid_t answer = 0;
    do
        answer = ::waitpid(pid, &status, WNOHANG);
    while (answer < 0 && errno == EINTR);
    return answer != 0;
}

// /dev/null for the standard streams and nothing else of the host's: its sockets, files and pipes
// must not live on in a browser the user keeps open for hours.
bool prepareChildFiles(posix_spawn_file_actions_t& actions)
{
    return posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
}

// The host may block or catch signals; the child starts with the defaults and nothing blocked.
bool prepareChildSignals(posix_spawnattr_t& attributes)
{
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    return posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
           posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

bool isLaunchable(const std::string& url)
{
    return !url.empty() && url.front() != '-' && url.find('\0') == std::string::npos;
}

pid_t spawnOpener(const std::string& url)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    pid_t pid = -1;
    if (posix_spawnattr_init(&attributes) == 0) {
        char program[] = "xdg-open";
        std::string argument = url;
        char* argv[] = {program, argument.data(), nullptr};
        const bool prepared = prepareChildFiles(actions) && prepareChildSignals(attributes);
        if (!prepared || posix_spawnp(&pid, program, &actions, &attributes, argv, environ) != 0)
            pid = -1;
        posix_spawnattr_destroy(&attributes);
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

const char* manualUrl() { return kManualUrl; }

bool openInBrowser(const std::string& url)
{
    try {
        reapFinished();
        if (!isLaunchable(url))
            return false;
        std::vector<pid_t>& pending = pendingLaunches();
        pending.reserve(pending.size() + 1); // so that a started child is always remembered
        const pid_t pid = spawnOpener(url);
        if (pid <= 0)
            return false;
        pending.push_back(pid);
        return true;
    } catch (...) {
        return false;
    }
}

std::size_t reapFinished()
{
    std::vector<pid_t>& pending = pendingLaunches();
    pending.erase(std::remove_if(pending.begin(), pending.end(), hasFinished), pending.end());
    return pending.size();
}

} // namespace Ondrel3Help
