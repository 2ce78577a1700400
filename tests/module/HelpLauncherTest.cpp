// The help button's launcher against stand-ins for xdg-open on a PATH of the test's own.
#include "ScratchFiles.h"

#include "shell/HelpLauncher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace TestFiles;
namespace fs = std::filesystem;

namespace {

constexpr int kProbeDescriptor = 57; // a descriptor of the "host" that must not reach the child

class HelpLauncherTest : public ::testing::Test
{
protected:
    // An xdg-open that records its arguments (one per line after their count), whether the probe
    // descriptor is open, and where its standard streams go. A held one then runs until the test
    // releases it, so the test decides when a launch finishes.
    void installFakeOpener(bool held = false)
    {
        const std::string script = "#!/bin/sh\n"
                                   "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2 | tr '\\n' ' ')\n"
                                   "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
                                   "  if [ -e /proc/$$/fd/" +
                                   std::to_string(kProbeDescriptor) +
                                   " ]; then echo probe-open; else echo probe-closed; fi\n"
                                   "  echo \"$streams\"; } > '" +
                                   record().string() +
                                   ".part'\n"
                                   "mv '" +
                                   record().string() + ".part' '" + record().string() + "'\n" +
                                   (held ? "while [ ! -e '" + released().string() + "' ]; do sleep 0.02; done\n" : "");
        writeText(bin() / "xdg-open", script);
        fs::permissions(bin() / "xdg-open", fs::perms::owner_all);
    }

    void releaseLaunches() { writeText(released(), ""); }
    fs::path released() const { return temp.path() / "released"; }
    fs::path bin() const { return temp.path() / "bin"; }
    fs::path record() const { return temp.path() / "record"; }

    // The record once the fake has written it (it renames it into place when complete).
    std::string awaitRecord()
    {
        for (int i = 0; i < 500 && !fs::exists(record()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return readText(record());
    }

    // Reaps until nothing is pending; false if a launch is still running after five seconds.
    static bool reapAll()
    {
        for (int i = 0; i < 500; ++i) {
            if (Ondrel3Help::reapFinished() == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static bool noChildLeft()
    {
        errno = 0;
        return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
    }

    // Whether a child has exited and waits to be reaped (it is left as it is).
    static bool hasExitedChild()
    {
        siginfo_t info {};
        return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
    }

    static bool exitedChildAppears()
    {
        for (int i = 0; i < 500; ++i) {
            if (hasExitedChild())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void TearDown() override
    {
        releaseLaunches();
        reapAll();
    }

    TempFolder temp;
    const ScopedEnvironment path {"PATH", (temp.path() / "bin").string() + ":/usr/bin:/bin"};
};

TEST_F(HelpLauncherTest, TheUrlArrivesAsOneArgumentAndNothingInItRuns)
{
    installFakeOpener();
    const fs::path pwned = temp.path() / "pwned";
    const std::string urls[] = {
        Ondrel3Help::manualUrl(),
        "https://example.com/a b?q=\"x\"&r='y'",
        "https://example.com/;touch " + pwned.string() + ";",
        "https://example.com/$(touch " + pwned.string() + ")`touch " + pwned.string() + "`|x>y",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        fs::remove(record());
        const int opened = ::open("/dev/null", O_RDONLY);
        ASSERT_EQ(::dup2(opened, kProbeDescriptor), kProbeDescriptor); // dup2 leaves close-on-exec off
        ::close(opened);
        ASSERT_TRUE(Ondrel3Help::openInBrowser(url));
        ::close(kProbeDescriptor);
        EXPECT_EQ(awaitRecord(), "1\n" + url + "\nprobe-closed\n/dev/null /dev/null /dev/null \n");
        EXPECT_TRUE(reapAll());
    }
    EXPECT_FALSE(fs::exists(pwned));
    EXPECT_TRUE(noChildLeft());
}

TEST_F(HelpLauncherTest, TheCallerNeverWaitsAndFinishedLaunchesAreReaped)
{
    installFakeOpener(true);
    auto launching = std::async(std::launch::async, [] { return Ondrel3Help::openInBrowser("https://example.com/1"); });
    const bool returned = launching.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!returned)
        releaseLaunches();
    ASSERT_TRUE(returned) << "the launch waited for xdg-open";
    ASSERT_TRUE(launching.get());
    EXPECT_EQ(Ondrel3Help::reapFinished(), 1u); // still running, and nobody waited for it

    // Once the first has exited, the next launch reaps it: while the second still runs, no exited
    // child is left waiting.
    releaseLaunches();
    ASSERT_TRUE(exitedChildAppears());
    fs::remove(released());
    ASSERT_TRUE(Ondrel3Help::openInBrowser("https://example.com/2"));
    EXPECT_FALSE(hasExitedChild());
    EXPECT_EQ(Ondrel3Help::reapFinished(), 1u);
    releaseLaunches();
    EXPECT_TRUE(reapAll());
    EXPECT_TRUE(noChildLeft());
}

TEST_F(HelpLauncherTest, MissingOpenerOrUnusableUrlsAreRefusedQuietly)
{
    const ScopedEnvironment emptyPath("PATH", (temp.path() / "nothing-here").string());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Ondrel3Help::openInBrowser(Ondrel3Help::manualUrl()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Ondrel3Help::reapFinished(), 0u);
    EXPECT_TRUE(noChildLeft());

    installFakeOpener();
    const ScopedEnvironment fakePath("PATH", bin().string());
    for (const std::string& url : {std::string(), std::string("--help"), std::string("https://a\0b", 11)})
        EXPECT_FALSE(Ondrel3Help::openInBrowser(url)) << url;
    EXPECT_FALSE(fs::exists(record()));
}

TEST(ManualUrl, IsAWebAddressOfTheVendor)
{
    const std::string url = Ondrel3Help::manualUrl();
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_NE(url.find("velmora"), std::string::npos) << url;
    EXPECT_EQ(url.find_first_of(" \"\\"), std::string::npos) << url;
}

} // namespace
