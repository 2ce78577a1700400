/*
 * Runs the render command as a child process and checks what its user would see: the exit status,
 * the two output streams and the files left behind. The fixture gives each test an empty
 * directory, writeAudio() puts inputs there, run() spawns the command and captures its output, and
 * filesInDir() shows what remains. Refusals are checked in one place, expectOneLineError(). The
 * tests that render with the built plug-in are compiled only when ONDREL3_BUNDLE is defined.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// inherits the test's environment.
extern char** environ;

namespace {

struct CommandResult
{
    // Stays -1 when the command could not be spawned or was ended by a signal. An exit status is
    // never negative, so -1 cannot be mistaken for one.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each test works in a directory of its own, so "nothing written" can be checked by listing it.
struct RenderCommandTest : ::testing::Test
{
    fs::path dir;

    void SetUp() override
    {
        // The process ID and the test name keep test processes that run side by side out of each
        // other's directories. Removing the directory first clears what an earlier run with the
        // same ID may have left.
        dir = fs::temp_directory_path() / ("ondrel3-render-test-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    CommandResult run(std::vector<std::string> arguments) const
    {
        // The command's own path becomes argv[0]. posix_spawn does not search PATH, so the macro
        // has to hold a usable path.
        arguments.insert(arguments.begin(), ONDREL3_RENDER);
        // These pointers refer into the strings of `arguments`, which must not change or go away
        // before the spawn. Taking the vector by value gives run() writable copies of its own, as
        // argv requires.
        std::vector<char*> argv;
        for (auto& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The captured output lies outside the test's directory, so filesInDir() lists only what
        // the test and the command put there. The names differ by process alone, so calls within
        // one process must follow one another.
        auto outPath = fs::temp_directory_path() / ("ondrel3-render-" + std::to_string(getpid()) + ".out");
        auto errPath = fs::temp_directory_path() / ("ondrel3-render-" + std::to_string(getpid()) + ".err");
        // Descriptors 1 and 2 go to files. The command therefore does not see a terminal, which
        // the demo test relies on, and waiting for it cannot stall on a full pipe.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        CommandResult result;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            // The output files are read only after the child has ended, when they are complete.
            waitpid(pid, &status, 0);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = slurp(outPath);
        result.err = slurp(errPath);
        fs::remove(outPath);
        fs::remove(errPath);
        return result;
    }

    // A file of `frames` frames: an impulse at frame 100, silence elsewhere.
    void writeAudio(const std::string& name, int format, int channels, int rate, int frames = 4410) const
    {
        SF_INFO info {};
        info.channels = channels;
        info.samplerate = rate;
        info.format = format;
        SNDFILE* file = sf_open(path(name).c_str(), SFM_WRITE, &info);
        // A failed ASSERT leaves only this helper. The calling test carries on without the file.
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        // Samples are interleaved, so frame 100 of a stereo file is at indexes 200 and 201.
        // `frames` must be greater than 100 for the impulse to fit.
        std::vector<float> samples(static_cast<size_t>(frames * channels), 0.0f);
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(100 * channels + c)] = 0.5f;
        // This call counts frames, not single samples.
        sf_writef_float(file, samples.data(), frames);
        sf_close(file);
    }

    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order. Sorting lets two listings be compared
        // directly.
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct ErrorCase
{
    const char* label;
    std::vector<std::string> arguments; // "@name" stands for a file in the test's directory
    const char* expected;               // part of the one-line message
};

// n step values, comma-separated.
std::string steps(int n, double value = 0.5)
{
    // std::to_string prints six decimals, so steps(2) gives "0.500000,0.500000". A count of zero
    // gives an empty string.
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i)
            text += ',';
        text += std::to_string(value);
    }
    return text;
}

// Opened as binary so the bytes arrive unchanged. A missing file gives an empty vector, so the
// tests check the exit status before they compare contents.
std::vector<uint8_t> bytesOf(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The form every refusal must take: status 2, exactly one line on standard error that starts with
// the program's name, and nothing on standard output. Calling rfind with position 0 tests the
// start of the text only.
void expectOneLineError(const CommandResult& run, const std::string& expected)
{
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("ondrel3-render: ", 0), 0u) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

} // namespace

TEST_F(RenderCommandTest, ArgumentMistakesGiveOneLineStatusTwoAndWriteNothing)
{
    // Four inputs: one the command accepts, one in a container it refuses, one with too many
    // channels, and one that is only named like audio.
    writeAudio("in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100);
    writeAudio("in.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 2, 44100);
    writeAudio("six.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 44100);
    std::ofstream(path("notes.wav")) << "not audio at all\n";
    // Several cases depend on their details. "@./in.wav" spells the input's path another way, so
    // comparing the two texts would not find the clash. "1.5," or a lone comma before steps(31)
    // still makes 32 values, which leaves the value as the only mistake. "@s" and "@p" do not
    // exist, so using both options must be refused before either file is read.
    const std::vector<ErrorCase> cases = {
        {"nothing", {}, "no input"},
        {"no output", {"--demo"}, "no output"},
        {"both inputs", {"--in", "@in.wav", "--demo", "--out", "@out.wav"}, "either --in or --demo"},
        {"unknown option", {"--demo", "--out", "@out.wav", "--loud"}, "unknown option '--loud'"},
        {"missing value", {"--demo", "--out"}, "--out needs a value"},
        {"tempo text", {"--demo", "--out", "@out.wav", "--tempo", "fast"}, "--tempo"},
        {"tempo zero", {"--demo", "--out", "@out.wav", "--tempo", "0"}, "--tempo"},
        {"rate too low", {"--demo", "--out", "@out.wav", "--rate", "100"}, "--rate"},
        {"block zero", {"--demo", "--out", "@out.wav", "--block", "0"}, "--block"},
        {"block fraction", {"--demo", "--out", "@out.wav", "--block", "17.5"}, "--block"},
        {"set without value", {"--demo", "--out", "@out.wav", "--set", "Time"}, "NAME=VALUE"},
        {"value above one", {"--demo", "--out", "@out.wav", "--set", "Time=1.5"}, "from 0 to 1"},
        {"value below zero", {"--demo", "--out", "@out.wav", "--set=Time=-0.1"}, "from 0 to 1"},
        {"value not a number", {"--demo", "--out", "@out.wav", "--set", "Time=nan"}, "from 0 to 1"},
        {"missing input", {"--in", "@missing.wav", "--out", "@out.wav"}, "cannot read"},
        {"input not audio", {"--in", "@notes.wav", "--out", "@out.wav"}, "cannot read"},
        {"input is a directory", {"--in", "@", "--out", "@out.wav"}, "directory"},
        {"input format", {"--in", "@in.au", "--out", "@out.wav"}, "unsupported input format"},
        {"six channels", {"--in", "@six.wav", "--out", "@out.wav"}, "6 channels"},
        {"output format", {"--in", "@in.wav", "--out", "@out.mp3"}, "unsupported output format"},
        {"output is input", {"--in", "@in.wav", "--out", "@./in.wav"}, "is the input"},
        {"rate differs", {"--in", "@in.wav", "--out", "@out.wav", "--rate", "48000"}, "differs"},
        {"no plug-in", {"--demo", "--out", "@out.wav", "--plugin", "@Nothing.vst3"}, "no plug-in module"},
        {"seq track", {"--demo", "--out", "@out.wav", "--seq", "Tiem=" + steps(32)}, "--seq needs TRACK"},
        {"seq track 5", {"--demo", "--out", "@out.wav", "--seq", "5=" + steps(32)}, "--seq needs TRACK"},
        {"seq 31 steps", {"--demo", "--out", "@out.wav", "--seq", "Time=" + steps(31)}, "exactly 32"},
        {"seq 33 steps", {"--demo", "--out", "@out.wav", "--seq", "2=" + steps(33)}, "exactly 32"},
        {"seq value", {"--demo", "--out", "@out.wav", "--seq", "Filter=1.5," + steps(31)}, "from 0 to 1"},
        {"seq empty value", {"--demo", "--out", "@out.wav", "--seq", "Volume=," + steps(31)}, "from 0 to 1"},
        {"state and preset", {"--demo", "--out", "@out.wav", "--state", "@s", "--preset", "@p"}, "either --state"},
        {"missing state", {"--demo", "--out", "@out.wav", "--state", "@none.state"}, "cannot read state"},
        {"missing preset", {"--demo", "--out", "@out.wav", "--preset", "@none.vstpreset"}, "cannot read preset"},
    };
    // The directory already holds the inputs, so the check is that each run leaves the listing
    // unchanged, not that it is empty.
    const auto before = filesInDir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> arguments;
        // "@out.wav" becomes a path in the test's directory. A lone "@" leaves an empty name,
        // which gives the directory itself, as the directory case needs.
        for (const auto& a : c.arguments)
            arguments.push_back(a.rfind("@", 0) == 0 ? path(a.substr(1)) : a);
        expectOneLineError(run(arguments), c.expected);
        EXPECT_EQ(filesInDir(), before);
    }
}

TEST_F(RenderCommandTest, HelpGoesToStandardOutput)
{
    CommandResult help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--in IN"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
}

#ifdef ONDREL3_BUNDLE

namespace {
SF_INFO infoOf(const std::string& file)
{
    SF_INFO info {};
    SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
    if (handle)
        sf_close(handle);
    return info;
}
} // namespace

TEST_F(RenderCommandTest, UnknownParameterIsRefusedAfterLoadingThePlugin)
{
    // --set takes a number as well as a title. A number that belongs to no parameter must be
    // refused just as a misspelt title is.
    for (const char* name : {"Tiem=0.5", "45=0.5", "54=0.5"}) {
        SCOPED_TRACE(name);
        expectOneLineError(run({"--demo", "--out", path("out.wav"), "--plugin", ONDREL3_BUNDLE, "--set", name}),
                           "unknown parameter");
        EXPECT_TRUE(filesInDir().empty());
    }
}

TEST_F(RenderCommandTest, PatternsStatesAndPresetsGoThroughTheRender)
{
    // Dividing by 31 makes the 32 values run from 0 to exactly 1, and the last one is looked up in
    // the saved state below.
    std::string ramp;
    for (int i = 0; i < 32; ++i) {
        if (i)
            ramp += ',';
        ramp += std::to_string(i / 31.0);
    }
    const CommandResult sequenced =
        run({"--demo", "--out", path("seq.wav"), "--plugin", ONDREL3_BUNDLE, "--seq", "Time=" + ramp, "--seq",
             "4=" + steps(32, 0.25), "--save-state", path("seq.state"), "--save-preset", path("seq.vstpreset")});
    ASSERT_EQ(sequenced.status, 0) << sequenced.err;
    const auto state = bytesOf(path("seq.state"));
    // 16 bytes, 55 values of 8 bytes and five tracks of 272 bytes: 16 + 440 + 1360 = 1816.
    ASSERT_EQ(state.size(), 1816u);
    // The tracks start at byte 456, so track 2 begins at 456 + 544 = 1000. Only the low byte of
    // each flag is read, which is enough for 0 and 1.
    auto trackField = [&](int track, size_t offset) { return state[16 + 8 * 55 + 272 * size_t(track) + offset]; };
    EXPECT_EQ(trackField(2, 0), 1); // has a pattern
    EXPECT_EQ(trackField(2, 2), 1); // drives the Time control
    EXPECT_EQ(trackField(4, 0), 1);
    EXPECT_EQ(trackField(1, 0), 0);
    double last = 0;
    // Step values begin 16 bytes into a track, which puts step 31 of track 2 at 1000 + 16 + 248 =
    // 1264.
    std::memcpy(&last, state.data() + 16 + 8 * 55 + 272 * 2 + 16 + 8 * 31, 8);
    EXPECT_DOUBLE_EQ(last, 1.0);

    const CommandResult plain = run({"--demo", "--out", path("plain.wav"), "--plugin", ONDREL3_BUNDLE});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Without this check the comparisons below could pass with a pattern that never reached the
    // audio.
    EXPECT_NE(bytesOf(path("plain.wav")), bytesOf(path("seq.wav")));

    // The saved state and the saved preset both bring the pattern back, and render what it rendered.
    for (const char* load : {"--state", "--preset"}) {
        SCOPED_TRACE(load);
        const std::string file = std::string(load) == "--state" ? "seq.state" : "seq.vstpreset";
        const CommandResult again = run({"--demo", "--out", path("again.wav"), "--plugin", ONDREL3_BUNDLE, load,
                                         path(file), "--save-state", path("again.state")});
        ASSERT_EQ(again.status, 0) << again.err;
        // Loading and saving again must lose nothing, down to the byte. The audio check that
        // follows also requires the render to be repeatable.
        EXPECT_EQ(bytesOf(path("again.state")), state);
        EXPECT_EQ(bytesOf(path("again.wav")), bytesOf(path("seq.wav")));
    }

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // command reads it.
    std::ofstream(path("bad.state")) << "not a state";
    expectOneLineError(
        run({"--demo", "--out", path("out.wav"), "--plugin", ONDREL3_BUNDLE, "--state", path("bad.state")}),
        "refused the state");
    EXPECT_FALSE(fs::exists(path("out.wav")));
}

TEST_F(RenderCommandTest, UnwritableOutputLeavesNothingBehind)
{
    // The parent directories do not exist, and the empty listing shows that the command did not
    // create them either.
    expectOneLineError(run({"--demo", "--out", path("no/such/dir/out.wav"), "--plugin", ONDREL3_BUNDLE}),
                       "cannot write");
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(RenderCommandTest, DemoRendersAStereoFileWithATail)
{
    CommandResult demo = run({"--demo", "--out", path("demo.flac"), "--plugin", ONDREL3_BUNDLE, "--set", "feedback=0.5",
                              "--set", "0=1", "--block", "333"});
    ASSERT_EQ(demo.status, 0) << demo.err;
    // This holds because run() sends standard error to a file.
    EXPECT_TRUE(demo.err.empty()) << "no progress bar when standard error is not a terminal";
    EXPECT_NE(demo.out.find("demo.flac"), std::string::npos);
    SF_INFO info = infoOf(path("demo.flac"));
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_FLAC);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44100);
    // Four bars of four beats at half a second each last 8 seconds, or 352800 frames. Anything
    // beyond that is the tail.
    EXPECT_GT(info.frames, 8 * 44100) << "four bars at 120 BPM and a tail";
    // The exact listing also rules out a leftover temporary file.
    EXPECT_EQ(filesInDir(), std::vector<std::string> {"demo.flac"});
}

TEST_F(RenderCommandTest, MonoFileRendersThroughAMonoBus)
{
    writeAudio("mono.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1, 48000);
    // No --rate is given, so the output has to take its 48000 Hz from the input, and its single
    // channel as well.
    CommandResult mono = run({"--in", path("mono.aiff"), "--out", path("mono-out.wav"), "--plugin", ONDREL3_BUNDLE,
                              "--stopped", "--tempo", "90"});
    ASSERT_EQ(mono.status, 0) << mono.err;
    SF_INFO info = infoOf(path("mono-out.wav"));
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_GE(info.frames, 4410);
}

#endif
