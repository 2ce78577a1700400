/*
 * Exercises the preferences store against real files: round trips, merging into an existing file,
 * unusable input, refused writes, concurrent writers and the choice of location. The fixture
 * points a store at a folder inside a temporary one, and results are checked both through read(),
 * flattened to a map by present(), and by parsing the file's text directly. Tests that need
 * another user or a second writer fork a child, which reports back through its exit status. The
 * location tests use no folder and work through environment variables instead.
 */
#include "PreferencesTestSupport.h"

#include "shell/PreferencesStore.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <future>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Ondrel3Preferences;
using namespace PreferencesTest;
using namespace TestFiles;
namespace fs = std::filesystem;

namespace {

// store() builds a new object on every call, so a read after a write has to come from the file and
// not from anything the writing object remembers.
class PreferencesStoreTest : public ::testing::Test
{
protected:
    fs::path folder() const { return temp.path() / "velmora" / "ondrel3"; }
    fs::path file() const { return folder() / "preferences.json"; }
    PreferencesStore store() const { return PreferencesStore(folder().string()); }

    // Everything in the folder besides the preferences file: leftovers of a write.
    std::vector<std::string> strayFiles() const
    {
        // The error_code overload turns a missing or unreadable folder into an empty listing
        // instead of an exception. One failure case puts a plain file where the parent folder
        // belongs, and the check for leftovers still has to run there.
        std::vector<std::string> names;
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder(), ignored))
            if (entry.path().filename() != "preferences.json")
                names.push_back(entry.path().filename().string());
        return names;
    }

    TempFolder temp;
};

// If stat fails, the zeroed struct gives mode 0, which equals none of the expected modes. The mask
// keeps the setuid, setgid and sticky bits as well, so a stray one of those also breaks the
// comparison.
mode_t modeOf(const fs::path& path)
{
    struct stat info
    {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A JSON object of exactly `bytes` bytes holding "active" 1 and "knobspeed" 0.3, padded by an unknown key.
std::string objectOfSize(std::size_t bytes)
{
    // The head is 40 characters and the tail 2, so `bytes` must be at least 42; below that the
    // unsigned subtraction wraps around. For 100 bytes the padding is 58 characters.
    const std::string head = R"({"active": 1, "knobspeed": 0.3, "pad": ")";
    const std::string tail = "\"}";
    return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

TEST_F(PreferencesStoreTest, SavedKeysReadBackAndKeepTheirJsonTypes)
{
    Values saved = everyKey(0.3, 1200, 860);
    saved.size = 2.0 / 3.0; // a value that needs every digit to round-trip
    ASSERT_TRUE(store().write(saved));
    // The maps compare doubles exactly, so 2/3 must come back bit for bit.
    EXPECT_EQ(present(store().read()), present(saved));

    const nlohmann::json raw = nlohmann::json::parse(readText(file()));
    // Whole numbers must be stored as floats too: everyKey sets active to 1.0, and a plain 1 in
    // the file would parse as an integer and fail here.
    for (const char* key : {"active", "size", "darkmode", "alwaysrunseq", "delaypitchup", "delaypitchdown",
                            "scopespeed", "followseqpar", "knobspeed", "timefreeze"})
        EXPECT_TRUE(raw.at(key).is_number_float()) << key;
    EXPECT_TRUE(raw.at("framewidth").is_number_integer());
    EXPECT_TRUE(raw.at("frameheight").is_number_integer());
    EXPECT_EQ(raw.at("framewidth").get<int>(), 1200);
    // Ten doubles plus the two frame sides, and nothing else.
    EXPECT_EQ(raw.size(), 12u);

    // The write created both folders itself, and it must leave them and the file open to their
    // owner alone.
    EXPECT_EQ(modeOf(temp.path() / "velmora"), 0700u);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_TRUE(strayFiles().empty());
}

TEST_F(PreferencesStoreTest, AWriteChangesOnlyItsPresentKeysAndKeepsUnknownOnes)
{
    writeText(file(), R"({"zoomhint": "wide", "knobspeed": 0.9, "nested": {"list": [1, 2]}, "scopespeed": 0.4})");
    // Carries a single present key. The knobspeed and scopespeed already in the file must survive
    // although they are absent here, and so must the two keys that Values has no field for.
    Values reset;
    reset.active = 0.0;
    ASSERT_TRUE(store().write(reset));

    const nlohmann::json raw = nlohmann::json::parse(readText(file()));
    EXPECT_EQ(raw.at("zoomhint"), "wide");
    EXPECT_EQ(raw.at("nested").at("list"), nlohmann::json::array({1, 2}));
    EXPECT_EQ(raw.at("knobspeed"), 0.9);
    EXPECT_TRUE(raw.at("active").is_number_float());
    // zoomhint and nested stay in the file but have no field to be read into, so three keys come
    // back.
    EXPECT_EQ(present(store().read()),
              (std::map<std::string, double> {{"active", 0.0}, {"knobspeed", 0.9}, {"scopespeed", 0.4}}));
}

// A read that blocks on a FIFO fails the test instead of hanging it: a writer end opened after the
// deadline releases the reader.
Values readWithoutHanging(const PreferencesStore& store)
{
    // Opening a FIFO for reading waits until some process opens it for writing, which is why the
    // read runs on its own thread. O_NONBLOCK keeps the releasing open from waiting in its turn.
    // The release has to come before get(), which would otherwise wait for the stuck thread for
    // ever.
    auto reading = std::async(std::launch::async, [&store] { return store.read(); });
    if (reading.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "reading blocked";
        ::close(::open(store.path().c_str(), O_WRONLY | O_NONBLOCK));
    }
    return reading.get();
}

// Two rules are tested together. Text that does not parse as one JSON object gives no keys, even
// those before the fault: 1e400 for active also loses knobspeed 0.3. In an object that does parse,
// only the offending keys drop out, so size 0.5 survives seven neighbours of the wrong type.
TEST_F(PreferencesStoreTest, BadFilesAndValuesReadAsAbsentKeys)
{
    using Keys = std::map<std::string, double>;
    // The inner lambda copies the text, because it is stored in the table and runs long after the
    // argument is gone.
    const auto text = [](std::string contents) { return [contents](const fs::path& at) { writeText(at, contents); }; };
    struct Case
    {
        const char* what;
        std::function<void(const fs::path&)> make;
        Keys expected;
    };
    // The frame limits are probed from both sides: 299 and 861 are dropped, 300 and 860 are kept.
    // A side written as 640.0 counts as whole, 900.5 does not. The two huge integers lie one past
    // the unsigned 64-bit maximum and one below the signed minimum, so they fit no integer type,
    // yet active beside them is still read.
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, {}},
        {"empty", text(""), {}},
        {"truncated", text(R"({"active": 1, "knobspeed": 0.)"), {}},
        {"an array", text("[1, 2]"), {}},
        {"a bare number", text("1"), {}},
        {"null", text("null"), {}},
        {"garbage after the object", text(R"({"active": 1} {"active": 0})"), {}},
        {"wrong types",
         text(R"({"active": "1", "knobspeed": true, "scopespeed": null, "timefreeze": [0.5],
                  "framewidth": "900", "frameheight": {"h": 600}, "size": 0.5})"),
         {{"size", 0.5}}},
        {"outside 0..1 and the frame limits",
         text(R"({"active": 1.5, "knobspeed": -0.1, "framewidth": 299, "frameheight": 861, "scopespeed": 1,
                  "darkmode": 0})"),
         {{"scopespeed", 1}, {"darkmode", 0}}},
        {"a 40000 px window", text(R"({"active": 1, "framewidth": 40000, "frameheight": 28600})"), {{"active", 1}}},
        {"frames at their limits",
         text(R"({"framewidth": 300, "frameheight": 860})"),
         {{"framewidth", 300}, {"frameheight", 860}}},
        {"a fractional frame", text(R"({"framewidth": 900.5, "frameheight": 640.0})"), {{"frameheight", 640}}},
        {"integers for doubles", text(R"({"active": 1, "knobspeed": 0})"), {{"active", 1}, {"knobspeed", 0}}},
        {"numbers past any range",
         text(R"({"framewidth": 18446744073709551616, "frameheight": -9223372036854775809, "active": 1})"),
         {{"active", 1}}},
        {"a number past double", text(R"({"active": 1e400, "knobspeed": 0.3})"), {}},
        {"NaN", text(R"({"active": NaN, "knobspeed": 0.3})"), {}},
        {"Infinity", text(R"({"active": 1, "knobspeed": Infinity})"), {}},
        {"deep nesting", text(std::string(30000, '[') + std::string(30000, ']')), {}},
        {"a folder in its place", [](const fs::path& at) { fs::create_directories(at); }, {}},
        {"a FIFO in its place",
         [](const fs::path& at) {
             // mkfifo does not create parent folders. A failed ASSERT here leaves only this
             // lambda; the comparison in the loop still runs.
             fs::create_directories(at.parent_path());
             ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
         },
         {}},
        {"exactly the size limit",
         text(objectOfSize(PreferencesStore::kMaxFileBytes)),
         {{"active", 1}, {"knobspeed", 0.3}}},
        {"one byte over the size limit", text(objectOfSize(PreferencesStore::kMaxFileBytes + 1)), {}},
        {"a link to a file elsewhere",
         [](const fs::path& at) {
             // The target sits in the same folder, so clearing that folder removes both it and the
             // link. A read is expected to follow the link.
             writeText(at.parent_path() / "elsewhere.json", R"({"knobspeed": 0.7})");
             fs::create_symlink(at.parent_path() / "elsewhere.json", at);
         },
         {{"knobspeed", 0.7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Each case starts without the folder, so a folder, FIFO or link from the previous one
        // cannot stand in the way of the next.
        fs::remove_all(folder(), ignored);
        c.make(file());
        EXPECT_EQ(present(readWithoutHanging(store())), c.expected);
    }
}

// Runs `write` as a user without root's right to write anywhere, so that folder permissions count.
bool writeWithoutPrivileges(const PreferencesStore& store, const Values& changes)
{
    // An ordinary user is already bound by folder permissions and can write directly. Root passes
    // over them, so the write then happens in a child that gives up root; in this process the step
    // could not be undone, and the later cases need those rights.
    if (::geteuid() != 0)
        return store.write(changes);
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        // The group has to change first, because after setuid the process may no longer change it.
        // The child leaves through _exit, so it does not run the exit handlers or flush the output
        // buffers it inherited from the test program.
        const bool dropped = ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
        ::_exit(dropped && store.write(changes) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PreferencesStoreTest, FailedWritesLeaveTheOldFileAsItWas)
{
    const std::string old = R"({"active": 1, "knobspeed": 0.25, "mine": "keep"})";
    Values changes;
    Values nonFinite;
    nonFinite.knobSpeed = std::nan("");
    // Set before the table is built, since each Case takes its own copy of the values.
    changes.knobSpeed = 0.5;
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        Values changes;
    };
    // The last case starts 4 bytes below the size limit, where the file can still be read, so what
    // gets refused is the rewritten result and not the input.
    const Case cases[] = {
        {"a folder the user may not write",
         [&] {
             // Others may pass through these folders and read the file, but nobody may create
             // anything beside it. The unprivileged writer therefore gets as far as the write
             // itself before it is stopped.
             fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
             for (const fs::path& p : {temp.path() / "velmora", folder()})
                 fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_exec |
                                        fs::perms::others_exec);
             fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         changes},
        {"a file where a folder should be",
         [&] {
             fs::remove_all(temp.path() / "velmora");
             writeText(temp.path() / "velmora", "not a folder");
         },
         changes},
        {"a folder in place of the file",
         [&] {
             // The file has to go first, since a folder cannot be created under its name. Writing
             // "inside" then makes that folder, and makes it non-empty.
             fs::remove(file());
             writeText(file() / "inside", "x");
         },
         changes},
        {"a value JSON cannot hold", [] {}, nonFinite},
        {"a result over the size limit", [&] { writeText(file(), objectOfSize(PreferencesStore::kMaxFileBytes - 4)); },
         changes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // The first case leaves the folders without write permission, and without root their
        // entries could not be deleted. Permission is therefore given back before remove_all.
        // Errors are ignored because the folders may be missing or replaced by a file.
        fs::permissions(temp.path() / "velmora", fs::perms::owner_all, ignored);
        fs::permissions(folder(), fs::perms::owner_all, ignored);
        fs::remove_all(temp.path() / "velmora", ignored);
        writeText(file(), old);
        c.arrange();
        // Taken after arrange(), because some cases replace the file; the comparison is with what
        // the write found, not with `old`.
        const std::string before = readText(file());
        EXPECT_FALSE(writeWithoutPrivileges(store(), c.changes));
        EXPECT_EQ(readText(file()), before);
        EXPECT_TRUE(strayFiles().empty());
    }
}

TEST_F(PreferencesStoreTest, TwoProcessesSavingAtOnceLeaveOneWholeFile)
{
    // Each writer saves every key with values of its own, as the settings page does, many times over.
    constexpr int kSaves = 150;
    // The two saves differ in every key except active, so a file holding parts of both equals
    // neither map.
    const Values first = everyKey(0.25, 700, 500);
    const Values second = everyKey(0.75, 1100, 800);
    // Puts a complete file in place before the writers start. Without it an early read could find
    // nothing, and the empty map would count as mixed.
    ASSERT_TRUE(store().write(first));
    std::vector<pid_t> writers;
    for (const Values* values : {&first, &second}) {
        const pid_t child = ::fork();
        if (child == 0) {
            bool ok = true;
            // The write stands before `&& ok` on purpose: in the other order, short-circuiting
            // would skip every save after the first failed one.
            for (int i = 0; i < kSaves; ++i)
                ok = store().write(*values) && ok;
            ::_exit(ok ? 0 : 1);
        }
        writers.push_back(child);
    }
    // Meanwhile every read sees one writer's whole save, never a mix or a partial file.
    int mixed = 0;
    // Failures are counted and checked once after the loop, so a broken store gives one number
    // rather than up to 2000 messages.
    for (int i = 0; i < 2000; ++i) {
        const auto seen = present(store().read());
        mixed += seen != present(first) && seen != present(second);
    }
    // Both children are waited for before the last read, so the file no longer changes when its
    // content and the leftovers are checked.
    for (const pid_t child : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save answered false";
    }
    EXPECT_EQ(mixed, 0);
    // Which process saves last is left to the scheduler, so either whole save is right.
    const auto last = present(store().read());
    EXPECT_TRUE(last == present(first) || last == present(second));
    EXPECT_TRUE(strayFiles().empty());
}

TEST(PreferencesLocation, FollowsTheEnvironmentAtConstruction)
{
    struct Case
    {
        std::optional<std::string> configHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // An absolute XDG_CONFIG_HOME wins. An empty or relative one counts as unset, and the path
    // then comes from HOME plus .config, which must be absolute as well. With neither usable the
    // path is empty. Only the path is computed, so /xdg and /home/u need not exist.
    const Case cases[] = {
        {"/xdg", "/home/u", "/xdg/velmora/ondrel3/preferences.json"},
        {"relative/xdg", "/home/u", "/home/u/.config/velmora/ondrel3/preferences.json"},
        {"", "/home/u", "/home/u/.config/velmora/ondrel3/preferences.json"},
        {std::nullopt, "/home/u", "/home/u/.config/velmora/ondrel3/preferences.json"},
        {std::nullopt, std::nullopt, ""},
        {"relative/xdg", "relative/home", ""},
        {"", "", ""},
    };
    // The variables are scoped to one iteration, so a row does not see the values of the row
    // before it.
    for (const Case& c : cases) {
        const ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
        const ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(PreferencesStore().path(), c.expected)
            << c.configHome.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

TEST(PreferencesLocation, AnUnavailableStoreReadsNothingAndRefusesWrites)
{
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", std::nullopt);
    const ScopedEnvironment home("HOME", std::nullopt);
    const PreferencesStore store;
    EXPECT_TRUE(present(store.read()).empty());
    EXPECT_FALSE(store.write(everyKey(0.5, 600, 430)));
    // A folder passed in directly has to be absolute too, or the store is just as unavailable.
    EXPECT_TRUE(PreferencesStore("relative/folder").path().empty());
}

} // namespace
