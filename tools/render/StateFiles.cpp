/*
 * Moves plug-in state between files and a PluginInstance, and feeds sequencer patterns in as
 * messages. The two loaders read a raw component state or a .vstpreset and hand it to the plug-in.
 * The two savers write to a hidden sibling file, and replaceWith renames it over the target once
 * writing has succeeded. enterPatterns alternates between process calls, which deliver the track
 * selection, and notify calls, which deliver the steps.
 */
#include "StateFiles.h"

#include "host/HostMessage.h"

#include "public.sdk/source/vst/vstpresetfile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ondrel3::render {

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace fs = std::filesystem;

namespace {

// The ID of the parameter that selects the sequencer track; enterPatterns sets it before sending a
// track's steps.
constexpr ParamID kSeqParamSelect = 11;

// Turns out/a.vstpreset into out/.a.vstpreset.partial. Staying in the target's directory keeps
// both on one file system, which a rename needs.
std::string hiddenBeside(const std::string& path)
{
    const fs::path target(path);
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".partial";
    return (target.parent_path() / hidden).string();
}

// Takes over a finished, closed partial file: it either becomes the target, replacing an existing
// one, or is deleted.
bool replaceWith(const std::string& partial, const std::string& path, std::string& error)
{
    std::error_code ec;
    fs::rename(partial, path, ec);
    if (ec) {
        fs::remove(partial, ec);
        error = "cannot write " + path + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

bool loadStateFile(const std::string& path, host::PluginInstance& plugin, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read state " + path;
        return false;
    }
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (plugin.setComponentState(bytes) != kResultOk) {
        error = "the plug-in refused the state in " + path;
        return false;
    }
    return true;
}

bool loadPresetFile(const std::string& path, host::PluginInstance& plugin, std::string& error)
{
    // owned() adopts the reference that open() returns without adding another, so the file closes
    // when the last pointer goes. A failed open gives null.
    IPtr<IBStream> stream = owned(FileStream::open(path.c_str(), "rb"));
    if (!stream) {
        error = "cannot read preset " + path;
        return false;
    }
    PresetFile preset(stream);
    // The order counts: the chunk list must be read before an entry can be found in it, and the
    // short circuit stops at the first failure.
    if (!preset.readChunkList() || !preset.getEntry(kComponentState) ||
        !preset.restoreComponentState(plugin.component())) {
        error = "the preset " + path + " holds no component state the plug-in takes";
        return false;
    }
    // The controller gets the same component state so that its parameter values match the
    // processor's. Its answer is not checked, so only the processor can reject a preset.
    preset.restoreComponentState(plugin.controller());
    return true;
}

bool saveStateFile(const std::string& path, host::PluginInstance& plugin, std::string& error)
{
    const auto bytes = plugin.componentState();
    if (!bytes) {
        error = "the plug-in gave no state to save";
        return false;
    }
    const std::string partial = hiddenBeside(path);
    {
        // The inner scope closes the stream before replaceWith renames the file.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        // One test covers both a failed open and a failed write, since either leaves the stream in
        // a failed state.
        if (!file) {
            std::error_code ec;
            fs::remove(partial, ec);
            error = "cannot write " + path;
            return false;
        }
    }
    return replaceWith(partial, path, error);
}

bool savePresetFile(const std::string& path, host::PluginInstance& plugin, const TUID classId, std::string& error)
{
    const std::string partial = hiddenBeside(path);
    bool saved = false;
    {
        // As in saveStateFile, the scope ends the stream's life before the rename. A null stream
        // skips savePreset and leaves saved false.
        IPtr<IBStream> stream = owned(FileStream::open(partial.c_str(), "wb"));
        saved =
            stream && PresetFile::savePreset(stream, FUID::fromTUID(classId), plugin.component(), plugin.controller());
    }
    if (!saved) {
        std::error_code ec;
        fs::remove(partial, ec);
        error = "cannot write preset " + path;
        return false;
    }
    return replaceWith(partial, path, error);
}

bool enterPatterns(const std::vector<SequencePattern>& patterns, host::PluginInstance& plugin, std::string& error)
{
    FUnknownPtr<IConnectionPoint> processor(plugin.component());
    if (!processor) {
        error = "the plug-in takes no messages";
        return false;
    }
    // Tracks 0 to 4 spread evenly over the normalized range, so track 3 is sent as 0.75.
    for (const SequencePattern& pattern : patterns) {
        // The step messages go to the track the engine has selected: select it with an empty block.
        plugin.inputChanges().add(kSeqParamSelect, pattern.track / 4.0);
        // The block has zero frames, so these buffers only provide valid pointers; the call serves
        // to deliver the queued parameter change.
        std::vector<float> silence(2, 0.0f);
        float* channels[2] = {&silence[0], &silence[1]};
        plugin.process(channels, channels, 0);
        for (int step = 0; step < static_cast<int>(pattern.steps.size()); ++step) {
            // The step index goes into bytes 12 to 15 and the value into bytes 16 to 23, in native
            // byte order. The rest stays zero, and the track is given by the selection above.
            uint8_t record[24] = {};
            const double value = pattern.steps[static_cast<size_t>(step)];
            std::memcpy(record + 12, &step, 4);
            std::memcpy(record + 16, &value, 8);
            // Each step gets a fresh message, released at the end of the pass. The first refusal
            // ends the function, with the earlier steps already entered.
            IPtr<host::HostMessage> message = owned(new host::HostMessage());
            message->setMessageID("BinaryMessage");
            message->getAttributes()->setBinary("SetStepValue", record, sizeof(record));
            if (processor->notify(message) != kResultOk) {
                error =
                    "the plug-in refused step " + std::to_string(step) + " of track " + std::to_string(pattern.track);
                return false;
            }
        }
    }
    return true;
}

} // namespace ondrel3::render
