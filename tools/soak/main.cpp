// ondrel3-soak [--seconds N] [--seed S] [--plugin BUNDLE]: renders N seconds (default an hour) of
// audio through the bundle as fast as it goes, while a random musician and a random host do
// everything they can: every parameter automated, patterns painted and cleared, lanes recalled, the
// transport started, stopped and moved, the tempo changed, freeze toggled, states saved and loaded
// back, block sizes changed. Every output sample must be finite, not subnormal and within +-2 (the
// input stays within +-1). Prints what it did and how fast; exits 1 at the first bad sample.
#include "host/AudioBlock.h"
#include "host/BundleModule.h"
#include "host/HostMessage.h"
#include "host/PluginInstance.h"

#include "pluginterfaces/vst/ivstmessage.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ondrel3::host;

constexpr double kRate = 48000.;
// The largest block announced to start() and the size of the audio buffers; blockSize() must not
// exceed it.
constexpr int32_t kMaxBlock = 1024;
// Checked on the absolute value; a sample of exactly 2.0 still passes.
constexpr double kBound = 2.0;

// Totals for the closing report. The field frames also drives the main loop and locates a bad
// sample, so it advances only after a block has passed its checks.
struct Counts
{
    long long frames = 0, automation = 0, steps = 0, clears = 0, recalls = 0, transport = 0, tempi = 0, freezes = 0,
              saves = 0, loads = 0;
    double peak = 0.;
};

// Plays the user and the host by queuing parameter changes, sending messages and moving the
// transport between blocks. All its choices come from one seeded generator, so adding or removing
// a draw changes everything that follows for a given seed. It keeps a reference to the plug-in,
// which must outlive it.
class Musician
{
public:
    Musician(PluginInstance& plugin, unsigned seed) : plugin(plugin), random(seed) {}

    /** Something done before the next block, now and then. */
    void act(Counts& counts)
    {
        // One draw picks at most one action, and each limit is cumulative: 0.30 to 0.34 gives
        // paintStep a 4% share, 0.363 to 0.364 gives saveOrLoad 0.1%. From 0.364 up, about 64% of
        // blocks, nothing happens. A new action needs its own slice, in ascending order.
        const double dice = uniform();
        if (dice < 0.30)
            automate(counts);
        else if (dice < 0.34)
            paintStep(counts);
        else if (dice < 0.345)
            clear(counts);
        else if (dice < 0.35)
            recall(counts);
        else if (dice < 0.356)
            moveTransport(counts);
        else if (dice < 0.36)
            changeTempo(counts);
        else if (dice < 0.363)
            toggleFreeze(counts);
        else if (dice < 0.364)
            saveOrLoad(counts);
    }

    // About 5% of blocks are tiny, 1 to 15 frames, 85% have 256, and the remaining 10% have 32 to
    // 1023.
    int32_t blockSize()
    {
        const double dice = uniform();
        return dice < 0.05  ? 1 + int32_t(uniform() * 15)
               : dice < 0.9 ? 256
                            : int32_t(32 + uniform() * (kMaxBlock - 32));
    }

private:
    // The range excludes 1, which keeps the scaled and truncated draws below inside their limits;
    // times 17, for instance, it gives indices 0 to 16.
    double uniform() { return std::uniform_real_distribution<double>(0., 1.)(random); }

    void automate(Counts& counts)
    {
        // Parameters 9, 13 and 46 are left out because toggleFreeze, paintStep and recall drive
        // them.
        static const Steinberg::Vst::ParamID ids[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 47, 48, 49, 50, 52, 53};
        const auto id = ids[size_t(uniform() * std::size(ids))];
        // Several points in the block, as automation lanes send them.
        const int points = 1 + int(uniform() * 4);
        // One to four points go to the same parameter, each with its own value and an offset from
        // 0 to 199 frames.
        for (int p = 0; p < points; ++p)
            plugin.inputChanges().add(id, uniform(), int32_t(uniform() * 200));
        ++counts.automation;
    }

    // Builds a message with a single attribute and passes it straight to the component, without
    // waiting for the next block. With integer set, value is sent and data and size are ignored;
    // otherwise the bytes at data are sent.
    void send(const char* id, const char* attribute, const void* data, uint32_t size, bool integer = false,
              int64_t value = 0)
    {
        auto message = Steinberg::owned(new HostMessage());
        message->setMessageID(id);
        if (integer)
            message->getAttributes()->setInt(attribute, value);
        else
            message->getAttributes()->setBinary(attribute, data, size);
        Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint>(plugin.component())->notify(message);
    }

    void paintStep(Counts& counts)
    {
        uint8_t record[24] = {};
        // Lanes run from 1 to 5 and steps from 0 to 31.
        const int32_t lane = 1 + int32_t(uniform() * 5), step = int32_t(uniform() * 32);
        const double value = uniform();
        // Same 24-byte layout as the renderer's step messages, but with the lane written into the
        // first four bytes instead of being selected through a parameter beforehand.
        std::memcpy(record, &lane, 4);
        std::memcpy(record + 12, &step, 4);
        std::memcpy(record + 16, &value, 8);
        send("BinaryMessage", "SetStepValue", record, 24);
        // The painted value also goes out as parameter 13, so the next block carries the change
        // alongside the message.
        plugin.inputChanges().add(13, value);
        ++counts.steps;
    }

    void clear(Counts& counts)
    {
        // Either message carries the integer 1, so there is no data pointer and the size is 0.
        send("IntMessage", uniform() < 0.5 ? "clearautomation" : "clearallautomation", nullptr, 0, true, 1);
        ++counts.clears;
    }

    void recall(Counts& counts)
    {
        plugin.inputChanges().add(46, 0.0);
        ++counts.recalls;
    }

    void moveTransport(Counts& counts)
    {
        // Two moves in five flip between playing and stopped; the others jump to a position from 0
        // up to 512, whether playing or not.
        const double dice = uniform();
        if (dice < 0.4)
            plugin.transport().setPlaying(!plugin.transport().playing());
        else
            plugin.transport().locate(uniform() * 512.);
        ++counts.transport;
    }

    void changeTempo(Counts& counts)
    {
        // Gives tempi from 40 up to 240 BPM.
        plugin.transport().setTempo(40. + uniform() * 200.);
        ++counts.tempi;
    }

    void toggleFreeze(Counts& counts)
    {
        // The flag is the musician's own record and is not read back from the plug-in; flipping it
        // makes successive calls send 1 and 0 in turn.
        freezeOn = !freezeOn;
        plugin.inputChanges().add(9, freezeOn ? 1. : 0.);
        ++counts.freezes;
    }

    void saveOrLoad(Counts& counts)
    {
        // With nothing saved yet there is nothing to load, so the first call saves. Later calls
        // save or load with equal chance, and a load can bring back a state from much earlier in
        // the run.
        if (saved.empty() || uniform() < 0.5) {
            // If the plug-in gives no state, saved becomes empty and the next call saves again.
            saved = plugin.componentState().value_or(std::vector<uint8_t> {});
            ++counts.saves;
        } else {
            plugin.setComponentState(saved);
            ++counts.loads;
        }
    }

    PluginInstance& plugin;
    std::mt19937 random;
    bool freezeOn = false;
    std::vector<uint8_t> saved;
};

/** The input: tones, noise bursts, clicks and silence, always within +-1. */
class Signal
{
public:
    explicit Signal(unsigned seed) : random(seed) {}
    void fill(float* left, float* right, int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i) {
            // The counter starts at 0, so the very first frame picks a sound. It lives across
            // calls, so a sound runs on through block borders.
            if (--untilChange <= 0)
                change();
            double v = 0.;
            switch (kind) {
            case 0: v = 0.; break;
            case 1:
                v = 0.9 * std::sin(phase);
                phase += step;
                break;
            case 2: v = std::uniform_real_distribution<double>(-1., 1.)(random); break;
            // A single full-scale sample whenever the countdown hits a multiple of 4800, ten times
            // a second at 48 kHz.
            default: v = (untilChange % 4800 == 0) ? 1. : 0.; break;
            }
            left[i] = float(v);
            // A tone differs between the channels: the right one uses the cosine, a quarter turn
            // ahead, of a phase already advanced by one step. The other kinds are identical on
            // both sides.
            right[i] = float(kind == 1 ? 0.9 * std::cos(phase) : v);
        }
    }

private:
    void change()
    {
        kind = int(std::uniform_int_distribution<int>(0, 3)(random));
        // Each sound lasts 4800 to 480000 frames, a tenth of a second to ten seconds.
        untilChange = std::uniform_int_distribution<int>(4800, 480000)(random);
        // The phase advance per frame for a tone between 40 and 8000 Hz; 480 Hz would give a cycle
        // of 100 frames. It is drawn for every kind, though only tones use it.
        step = 2. * M_PI * std::uniform_real_distribution<double>(40., 8000.)(random) / kRate;
    }

    std::mt19937 random;
    int kind = 0;
    int untilChange = 0;
    double phase = 0., step = 0.;
};

// Tests one channel of a block and stops at its first bad sample. Since counts.frames still holds
// the total before this block, adding i gives the position in the whole run.
bool check(const float* samples, int32_t frames, Counts& counts, const char* channel)
{
    for (int32_t i = 0; i < frames; ++i) {
        const float v = samples[i];
        if (!std::isfinite(v) || std::fabs(v) > kBound || std::fpclassify(v) == FP_SUBNORMAL) {
            std::fprintf(stderr, "ondrel3-soak: %s sample %g at frame %lld\n", channel, double(v), counts.frames + i);
            return false;
        }
        counts.peak = std::max(counts.peak, double(std::fabs(v)));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 3600.;
    unsigned seed = 1;
    std::string bundle = ONDREL3_BUILD_BUNDLE;
    // Options come in pairs of name and value; an unknown name is skipped with its value, and a
    // last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (option == "--seed")
            seed = unsigned(std::atoi(argv[i + 1]));
        else if (option == "--plugin")
            bundle = argv[i + 1];
    }
    std::string error;
    auto module = BundleModule::load(bundle, error);
    auto plugin = module ? PluginInstance::create(*module, error) : nullptr;
    if (!plugin || plugin->start(kRate, kMaxBlock) != Steinberg::kResultOk) {
        std::fprintf(stderr, "ondrel3-soak: %s\n", error.c_str());
        return 2;
    }
    plugin->transport().setTempo(120.);
    plugin->transport().setPlaying(true);
    Musician musician(*plugin, seed);
    // A different seed keeps the input from drawing the same random sequence as the musician.
    Signal signal(seed + 1);
    AudioBlock<float> in(2, kMaxBlock), out(2, kMaxBlock);
    Counts counts;
    // The default hour is 172800000 frames. The loop works in whole blocks, so it may run slightly
    // past this.
    const auto frames = static_cast<long long>(seconds * kRate);
    const auto start = std::chrono::steady_clock::now();
    long long nextTick = 0;
    while (counts.frames < frames) {
        // Acting before processing lets the queued changes reach the plug-in with this very block.
        musician.act(counts);
        const int32_t block = musician.blockSize();
        signal.fill(in.channel(0), in.channel(1), block);
        plugin->process(in.channels(), out.channels(), block);
        if (!check(out.channel(0), block, counts, "left") || !check(out.channel(1), block, counts, "right"))
            return 1;
        counts.frames += block;
        // The processor's timer, every 10 ms of audio, as the host's main loop would run it.
        for (; nextTick <= counts.frames; nextTick += static_cast<long long>(kRate / 100.)) {
            // nextTick counts frames and moves on by 480, so a block of 1023 frames can cover two
            // or three ticks while a tiny one may cover none.
            plugin->advanceTime(10);
            // Emptied at each tick, so that messages from the processor do not pile up over a long
            // run.
            plugin->processorMessages().clear();
        }
    }
    // The time covers the whole loop, including signal generation and checking, so the printed
    // speed is lower than that of the plug-in alone.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ondrel3-soak: %.0f s of audio at 48 kHz in %.1f s (%.0fx real time), peak %.3f, no bad sample\n",
                double(counts.frames) / kRate, wall, double(counts.frames) / kRate / wall, counts.peak);
    std::printf("  automation %lld, steps %lld, clears %lld, recalls %lld, transport moves %lld, tempo changes %lld, "
                "freeze toggles %lld, saves %lld, loads %lld\n",
                counts.automation, counts.steps, counts.clears, counts.recalls, counts.transport, counts.tempi,
                counts.freezes, counts.saves, counts.loads);
    return 0;
}
