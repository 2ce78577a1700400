/*
 * Turns one set of options into a rendered sound file, with render() driving the helpers in a
 * fixed order. The cheap path checks and opening the input come first, since the input's channel
 * count and rate decide how the plug-in is set up. preparePlugin then applies state, parameters,
 * buses and patterns, and renderInto pulls blocks from an InputSource through the plug-in into the
 * output file. The RenderSummary is filled along the way: bundle and format before the render,
 * frame counts during it. A failing step leaves its reason in the shared error string and ends the
 * run with an empty result.
 */
#include "Renderer.h"

#include "AudioFile.h"
#include "DemoInput.h"
#include "ParameterLookup.h"
#include "ProgressBar.h"
#include "StateFiles.h"

#include "host/AudioBlock.h"
#include "host/BundleModule.h"
#include "host/ClassInfo.h"
#include "host/PluginInstance.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace ondrel3::render {

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace fs = std::filesystem;

namespace {

// Used only for the demo input when --rate is absent; a file brings its own rate.
constexpr int kDefaultRate = 44100;
constexpr double kTailThreshold = 1e-4;   // -80 dB: the tail has ended once the output stays below this...
constexpr double kTailQuietSeconds = 1.0; // ...for this long,
constexpr double kMaxTailSeconds = 10.0;  // or at the latest after this long (a frozen loop never ends).
// Inputs longer than this get a progress bar, at 44100 Hz those above 1323000 frames.
constexpr double kLongRenderSeconds = 30.0;

// Adapts an AudioFile to InputSource, so that renderInto reads a file and the demo in the same
// way. It owns the file, which is moved in.
class FileInput : public InputSource
{
public:
    explicit FileInput(AudioFile file) : file_(std::move(file)) {}
    int channels() const override { return file_.channels(); }
    int rate() const override { return file_.rate(); }
    long long frames() const override { return file_.frames(); }
    long long read(float* interleaved, long long frames) override { return file_.read(interleaved, frames); }

private:
    AudioFile file_;
};

// Tells whether two paths lead to the same file, so that a render cannot replace its own input.
// When both exist, the file system compares them, which also sees through symbolic and hard links.
bool samePath(const std::string& a, const std::string& b)
{
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec))
        return fs::equivalent(a, b, ec);
    // An output that does not exist yet can only be compared by name, after resolving the part of
    // the path that exists and removing dots. The error_code overloads keep a bad path from
    // throwing.
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

std::unique_ptr<InputSource> openInput(const RenderOptions& options, std::string& error)
{
    if (options.demo)
        return std::make_unique<DemoInput>(options.rate.value_or(kDefaultRate), options.tempo);
    auto file = AudioFile::openForReading(options.input, error);
    if (!file)
        return nullptr;
    // Nothing here converts sample rates, so --rate with a file only states what the caller
    // expects: 48000 against a 44100 Hz file ends the run before the plug-in is loaded.
    if (options.rate && *options.rate != file->rate()) {
        error = "--rate " + std::to_string(*options.rate) + " differs from the " + std::to_string(file->rate()) +
                " Hz of " + options.input + " (no resampling)";
        return nullptr;
    }
    return std::make_unique<FileInput>(std::move(*file));
}

// Resolves every --set; the values go to the processor with the first block and to the controller at once.
bool applySettings(const RenderOptions& options, host::PluginInstance& plugin, std::string& error)
{
    // Names are looked up in this one list, fetched after any state or preset was loaded. The
    // first unknown name stops the loop.
    auto parameters = plugin.parameters();
    for (const auto& setting : options.settings) {
        auto id = findParameter(parameters, setting.name);
        if (!id) {
            error = "unknown parameter '" + setting.name + "'";
            return false;
        }
        // Processor and controller are separate objects in VST 3, so each needs the value. The
        // queued change waits for the next process call, which is the empty block in enterPatterns
        // if there are patterns, otherwise the first block of audio.
        plugin.inputChanges().add(*id, setting.value);
        plugin.controller()->setParamNormalized(*id, setting.value);
    }
    return true;
}

// Creates the plug-in and brings it to the point where renderInto can stream through it. On
// failure the unique_ptr destroys the half-prepared instance. The order matters: VST 3 takes bus
// arrangements only while the component is inactive, and patterns need it running.
std::unique_ptr<host::PluginInstance> preparePlugin(const RenderOptions& options, host::BundleModule& module,
                                                    const InputSource& input, std::string& error)
{
    host::HostOptions hostOptions;
    hostOptions.hostName = u"ondrel3-render";
    auto plugin = host::PluginInstance::create(module, error, hostOptions);
    if (!plugin)
        return nullptr;
    // A saved state or preset first, so that --set and --seq change it rather than the other way round.
    if (!options.loadState.empty() && !loadStateFile(options.loadState, *plugin, error))
        return nullptr;
    if (!options.loadPreset.empty() && !loadPresetFile(options.loadPreset, *plugin, error))
        return nullptr;
    if (!applySettings(options, *plugin, error))
        return nullptr;
    // Mono needs an explicit request, and the resulting channel counts are checked as well as the
    // result code, because renderInto hands over exactly as many channel buffers as the input has.
    if (input.channels() == 1 && (plugin->setBusArrangements(SpeakerArr::kMono, SpeakerArr::kMono) != kResultOk ||
                                  plugin->inputChannels() != 1 || plugin->outputChannels() != 1)) {
        error = "the plug-in refused a mono bus for the mono input";
        return nullptr;
    }
    // Tempo and play state are set before the first process call, so the empty blocks of
    // enterPatterns already see them.
    plugin->transport().setTempo(options.tempo);
    plugin->transport().setPlaying(options.playing);
    if (plugin->start(input.rate(), options.block) != kResultOk) {
        error = "the plug-in could not be activated at " + std::to_string(input.rate()) + " Hz";
        return nullptr;
    }
    if (!enterPatterns(options.patterns, *plugin, error))
        return nullptr;
    return plugin;
}

// Streams the input and then silence through the plug-in until the tail has died away.
bool renderInto(AudioFile& output, InputSource& input, host::PluginInstance& plugin, int block, RenderSummary& summary,
                std::string& error)
{
    const int channels = input.channels();
    host::AudioBlock<float> in(static_cast<size_t>(channels), static_cast<size_t>(block));
    host::AudioBlock<float> out(static_cast<size_t>(channels), static_cast<size_t>(block));
    // One buffer serves both directions: it holds the input frames until they are split into
    // channels, then the output frames for writing.
    std::vector<float> interleaved(static_cast<size_t>(channels * block));
    const long long quietFrames = static_cast<long long>(kTailQuietSeconds * input.rate());
    const long long maxTail = static_cast<long long>(kMaxTailSeconds * input.rate());
    ProgressBar progress(isatty(STDERR_FILENO) && input.frames() > kLongRenderSeconds * input.rate());

    // Both count frames: tail those rendered past the end of the input, quiet the unbroken run
    // below the threshold up to now.
    long long tail = 0, quiet = 0;
    bool inputEnded = false;
    // The input is always read to its end; only then can silence or the limit stop the loop. At
    // 44100 Hz the limit is 441000 frames, which blocks of 512 reach after 862 full tail blocks.
    // Silence at the end of the input already counts as quiet.
    while (!inputEnded || (quiet < quietFrames && tail < maxTail)) {
        // A short read marks the end. With blocks of 512, 1000 frames arrive as 512 and 488, while
        // 1024 frames need a third read that returns 0. After that the input is not read again.
        long long got = inputEnded ? 0 : input.read(interleaved.data(), block);
        inputEnded = inputEnded || got < block;
        // Frames beyond those read become zeros, so the plug-in gets full blocks and no samples
        // left over from the block before.
        for (int c = 0; c < channels; ++c)
            for (long long i = 0; i < block; ++i)
                in.channel(static_cast<size_t>(c))[i] =
                    i < got ? interleaved[static_cast<size_t>(i * channels + c)] : 0.0f;
        if (plugin.process(in.channels(), out.channels(), block) != kResultOk) {
            error = "the plug-in failed to process a block";
            return false;
        }
        for (long long i = 0; i < block; ++i) {
            double peak = 0;
            for (int c = 0; c < channels; ++c) {
                float sample = out.channel(static_cast<size_t>(c))[i];
                interleaved[static_cast<size_t>(i * channels + c)] = sample;
                peak = std::max(peak, std::fabs(static_cast<double>(sample)));
            }
            // The loudest channel decides, and a single frame at or above the threshold starts the
            // count again.
            quiet = peak < kTailThreshold ? quiet + 1 : 0;
        }
        if (!output.write(interleaved.data(), block)) {
            error = "cannot write the output";
            return false;
        }
        // Whole blocks are written, so the output length is a multiple of the block size.
        summary.inputFrames += got;
        summary.outputFrames += block;
        // The padding of the last input block already belongs to the tail: 488 frames read in a
        // block of 512 add 24.
        if (inputEnded)
            tail += block - got;
        // An empty input would divide by zero, so it reports as complete.
        progress.update(input.frames() > 0 ? static_cast<double>(summary.inputFrames) / input.frames() : 1.0);
    }
    return true;
}

} // namespace

std::string defaultBundle()
{
    std::error_code ec;
    if (fs::exists(ONDREL3_BUILD_BUNDLE, ec))
        return ONDREL3_BUILD_BUNDLE;
    // getenv returns null when HOME is unset, and a std::string must not be built from null.
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.vst3/Ondrel3.vst3";
}

std::optional<RenderSummary> render(const RenderOptions& options, std::string& error)
{
    if (AudioFile::formatForPath(options.output) == 0) {
        error = "unsupported output format for " + options.output + " (use .wav, .flac, .aif or .aiff)";
        return std::nullopt;
    }
    if (!options.demo && samePath(options.input, options.output)) {
        error = "the output " + options.output + " is the input file";
        return std::nullopt;
    }
    auto input = openInput(options, error);
    if (!input)
        return std::nullopt;

    RenderSummary summary;
    summary.bundle = options.plugin.empty() ? defaultBundle() : options.plugin;
    summary.channels = input->channels();
    summary.rate = input->rate();
    auto module = host::BundleModule::load(summary.bundle, error);
    if (!module)
        return std::nullopt;
    auto plugin = preparePlugin(options, *module, *input, error);
    if (!plugin)
        return std::nullopt;

    // Hidden beside the output until complete, so a failed render leaves no half-written file under OUT's name.
    const fs::path out(options.output);
    std::string hiddenName = ".";
    hiddenName += out.filename().string();
    hiddenName += ".partial";
    const std::string partial = (out.parent_path() / hiddenName).string();
    // The format comes from the final name, because the partial name ends in .partial and would
    // not reveal it.
    auto output =
        AudioFile::create(partial, AudioFile::formatForPath(options.output), summary.channels, summary.rate, error);
    if (!output) {
        error = "cannot write " + options.output + ": " + error;
        return std::nullopt;
    }
    bool ok = renderInto(*output, *input, *plugin, options.block, summary, error);
    // close() stands first so that it runs even after a failed render; the file must be closed
    // before it is renamed or removed.
    ok = output->close() && ok;
    std::error_code ec;
    if (ok)
        fs::rename(partial, options.output, ec);
    if (!ok || ec) {
        if (ok)
            error = "cannot write " + options.output + ": " + ec.message();
        // Reusing ec is fine here, as its message has already been copied into error.
        fs::remove(partial, ec);
        return std::nullopt;
    }
    if (!options.saveState.empty() && !saveStateFile(options.saveState, *plugin, error))
        return std::nullopt;
    if (!options.savePreset.empty()) {
        TUID classId {};
        // A preset file records the class it belongs to, so the ID of the factory's first audio
        // effect class is looked up for it.
        for (const auto& description : host::describeClasses(module->factory(), host::InfoLevel::Basic))
            if (description.category == kVstAudioEffectClass) {
                std::memcpy(classId, description.classId.data(), sizeof(classId));
                break;
            }
        if (!savePresetFile(options.savePreset, *plugin, classId, error))
            return std::nullopt;
    }
    return summary;
}

} // namespace ondrel3::render
