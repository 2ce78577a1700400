#pragma once
// Runs one render: checks the files and the parameters, loads the plug-in bundle through the host harness, streams
// the input through it block by block, renders the echoes' tail, and writes the result. Nothing is written unless
// the whole render succeeds: the output goes to a temporary file that replaces OUT at the end.

#include "RenderOptions.h"

#include <optional>
#include <string>

namespace ondrel3::render {

struct RenderSummary
{
    std::string bundle;
    int channels = 0;
    int rate = 0;
    long long inputFrames = 0;
    long long outputFrames = 0;
};

// The summary, or a one-line reason in `error`.
std::optional<RenderSummary> render(const RenderOptions& options, std::string& error);

// The bundle used when --plugin is not given: the build's own, else the one installed in ~/.vst3.
std::string defaultBundle();

} // namespace ondrel3::render
