// ondrel3-render: renders audio through the Ondrel3 plug-in offline. Any error is one line on standard error and
// exit status 2, with nothing written.

#include "RenderOptions.h"
#include "Renderer.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace ondrel3::render;

namespace {
// Returned for bad arguments and failed renders alike, so a script cannot tell them apart by
// status.
constexpr int kErrorStatus = 2;

int fail(const std::string& message)
{
    std::fprintf(stderr, "ondrel3-render: %s\n", message.c_str());
    return kErrorStatus;
}

// Reports a finished render on standard output. It divides by summary.rate, so it may only be
// called with the summary of a successful render.
void describe(const RenderOptions& options, const RenderSummary& summary)
{
    std::printf("ondrel3-render: %s -> %s\n", options.demo ? "demo input" : options.input.c_str(),
                options.output.c_str());
    std::printf("  plug-in   %s\n", summary.bundle.c_str());
    std::printf("  audio     %s, %d Hz, blocks of %d frames\n", summary.channels == 1 ? "mono" : "stereo", summary.rate,
                options.block);
    std::printf("  transport %.2f BPM, %s\n", options.tempo, options.playing ? "playing" : "stopped");
    if (!options.loadState.empty())
        std::printf("  state     %s\n", options.loadState.c_str());
    if (!options.loadPreset.empty())
        std::printf("  preset    %s\n", options.loadPreset.c_str());
    for (const auto& setting : options.settings)
        std::printf("  set       %s = %.4f\n", setting.name.c_str(), setting.value);
    // Indexed by SequencePattern::track, so the order must match that numbering and the track must
    // lie within 0 to 4.
    const char* trackNames[] = {"Dry/Wet", "Volume", "Time", "Feedback", "Filter"};
    for (const auto& pattern : options.patterns)
        std::printf("  sequence  %s, 32 steps\n", trackNames[pattern.track]);
    // The tail is all output beyond the input, including the padding of the last block. At 44100
    // Hz, 44100 input and 88576 output frames print as 1.00 s and 1.01 s.
    std::printf("  rendered  %.2f s of input and %.2f s of echo tail (%lld frames)\n",
                static_cast<double>(summary.inputFrames) / summary.rate,
                static_cast<double>(summary.outputFrames - summary.inputFrames) / summary.rate, summary.outputFrames);
    if (!options.saveState.empty())
        std::printf("  saved     state %s\n", options.saveState.c_str());
    if (!options.savePreset.empty())
        std::printf("  saved     preset %s\n", options.savePreset.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    // The program name in argv[0] is skipped, so parseArguments sees only the real arguments.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = parseArguments(arguments, error);
    if (!options)
        return fail(error);
    // Help is tested before rendering, and goes to standard output with status 0 because it was
    // asked for.
    if (options->help) {
        std::fputs(usage(), stdout);
        return 0;
    }
    auto summary = render(*options, error);
    if (!summary)
        return fail(error);
    describe(*options, *summary);
    return 0;
}
