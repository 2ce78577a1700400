// fuzz-seeds DIR: writes a seed corpus of valid inputs for every fuzz target into DIR/<target>/: the
// states a fresh and a sequenced instance save, messages as the editor and the processor send them,
// a preset file, uri lists and a preferences file. Fuzzing starts from these and mutates them.
#include "FuzzHost.h"
#include "MessageFuzz.h"

#include "host/ByteStream.h"
#include "shell/Ondrel3Ids.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace ondrel3;
namespace fs = std::filesystem;

namespace {
// Set once in main() before the first write(); both overloads build their paths from it.
fs::path root;

// Creates the target's directory when needed and replaces a seed of the same name.
void write(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(root / target);
    std::ofstream(root / target / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void write(const std::string& target, const std::string& name, const std::string& text)
{
    write(target, name, std::vector<uint8_t>(text.begin(), text.end()));
}

/** One message in the fuzz targets' encoding: id choice, attribute count - 1, then per attribute a
    name choice, a kind (0 int, 1 float, 3 binary) and the value. */
struct Encoded
{
    std::vector<uint8_t> bytes;
    // The count is stored less one because nextMessage() computes 1 + byte % 3. It must be 1 to 3,
    // and exactly that many attribute calls must follow; otherwise the decoder takes the next
    // message's bytes for attributes, or the other way round.
    Encoded& message(uint8_t id, uint8_t attributes)
    {
        bytes.push_back(id);
        bytes.push_back(uint8_t(attributes - 1));
        return *this;
    }
    Encoded& integer(uint8_t name, int64_t value) { return raw(name, 0, &value, 8); }
    // The length goes low byte first, as InputReader::word() reads it. The decoder reduces it
    // modulo 8192, so a size of 8192 or more would put everything after it out of step.
    Encoded& binary(uint8_t name, const void* data, uint16_t size)
    {
        bytes.push_back(name);
        bytes.push_back(3);
        bytes.push_back(uint8_t(size));
        bytes.push_back(uint8_t(size >> 8));
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
    // Writes no length, so it suits only kinds whose size the decoder already knows: 8 bytes for
    // an integer or a float. The value is stored in memory order, which the decoder copies
    // straight back.
    Encoded& raw(uint8_t name, uint8_t kind, const void* data, size_t size)
    {
        bytes.push_back(name);
        bytes.push_back(kind);
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
};
// The choices of MessageFuzz.cpp.
enum Id : uint8_t
{
    // These values index kMessageIds, so their order must match that table.
    kBinaryMessage,
    kIntMessage,
    kLoadPresetId
};
enum Name : uint8_t
{
    // These index kAttributes in the same way, from 0 up to 8 for the lane.
    kSetStepValue,
    kClear,
    kClearAll,
    kLoadPreset,
    kAudioData,
    kAudioData2,
    kUpdateSequencer,
    kTimeBase,
    kLane
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds DIR\n");
        return 2;
    }
    root = argv[1];
    auto& fuzzHost = fuzz::FuzzHost::get();
    auto& plugin = fuzzHost.plugin();
    // The instance has already rendered its start blocks by now, so this is the state of a running
    // plug-in. value() throws if there is none, which ends the run without seeds.
    const auto fresh = plugin.componentState().value();
    write("processor-state", "fresh", fresh);
    write("controller-state", "fresh", plugin.controllerState().value());

    // A sequenced lane and moved knobs, as a project saves them.
    Encoded steps;
    for (int32_t step = 0; step < 32; ++step) {
        // Lane at offset 0, step index at 12, value at 16; the bytes from 4 to 11 stay zero. The
        // values cycle through 0, 1/3, 2/3 and 1.
        uint8_t record[24] = {};
        const int32_t lane = 3, index = step;
        const double value = (step % 4) / 3.;
        std::memcpy(record, &lane, 4);
        std::memcpy(record + 12, &index, 4);
        std::memcpy(record + 16, &value, 8);
        steps.message(kBinaryMessage, 1).binary(kSetStepValue, record, 24);
    }
    steps.message(kIntMessage, 2).integer(kClear, 1).integer(kLane, 2);
    steps.message(kIntMessage, 1).integer(kClearAll, 1);
    steps.message(kLoadPresetId, 1).binary(kLoadPreset, fresh.data(), uint16_t(fresh.size()));
    write("processor-messages", "editor-edits", steps.bytes);
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> processor(plugin.component());
    // Replaying through nextMessage() sends the processor just what the fuzz target will decode
    // from the file. The 35 messages stay under that target's limit of 64, so it reaches the last
    // one too.
    fuzz::InputReader replay(steps.bytes.data(), steps.bytes.size());
    while (auto message = fuzz::nextMessage(replay))
        processor->notify(message);
    plugin.inputChanges().add(3, 0.8);
    // The state is saved after these blocks, so it is read from a processor that has run since the
    // messages and the change were given to it.
    fuzzHost.renderAndCheck("the seeds");
    const auto sequenced = plugin.componentState().value();
    write("processor-state", "sequenced", sequenced);

    // What the processor sends the controller.
    Encoded display;
    std::vector<uint8_t> scope(441);
    // The remainder is 0 to 254, so the samples span -127 to 127. The subtraction wraps in size_t
    // for small remainders, but the cast to int8_t keeps the low byte and brings the sign back: i
    // = 7 gives 4 - 127 = -123. As 37 and 255 share no factor, 255 samples pass through every
    // value once.
    for (size_t i = 0; i < scope.size(); ++i)
        scope[i] = uint8_t(int8_t((i * 37) % 255 - 127));
    display.message(kBinaryMessage, 1).binary(kAudioData, scope.data(), uint16_t(scope.size()));
    display.message(kBinaryMessage, 1).binary(kAudioData2, scope.data(), uint16_t(scope.size()));
    // Reuses records the processor really sent while the steps were replayed. restoreAndCheck()
    // clears that list, so it must not be called before this point.
    for (const auto* message : plugin.processorMessages().named("UpdateSequencer"))
        if (const auto* record = message->binary("UpdateSequencer"))
            display.message(kBinaryMessage, 1).binary(kUpdateSequencer, record->data(), uint16_t(record->size()));
    const double timeBase[2] = {48000., 93.};
    display.message(kBinaryMessage, 1).binary(kTimeBase, timeBase, 16);
    write("controller-messages", "processor-display", display.bytes);

    // A preset as the renderer and hosts save it.
    auto component = Steinberg::owned(new host::ByteStream(sequenced));
    auto controllerChunk = Steinberg::owned(new host::ByteStream(plugin.controllerState().value()));
    auto preset = Steinberg::owned(new Steinberg::MemoryStream());
    Steinberg::Vst::PresetFile::savePreset(preset, Ondrel3Ids::kProcessorUID, component, controllerChunk);
    // The pointer belongs to the preset stream, so the bytes are copied into a vector while the
    // stream is alive.
    const auto* bytes = reinterpret_cast<const uint8_t*>(preset->getData());
    write("preset-file", "sequenced", std::vector<uint8_t>(bytes, bytes + preset->getSize()));

    // Mixes a comment line, an escaped space, escaped UTF-8, a file address with a host name and
    // one that is not a file, with CRLF line ends.
    write("uri-list", "files",
          std::string("# dropped\r\nfile:///home/user/Presets/dub%20delay.vstpreset\r\n"
                      "file://localhost/tmp/pr%C3%A9s%20et.vstpreset\r\nhttps://example.com/x\r\n"));
    // The last key holds an array where the others hold numbers, so mutations also start from a
    // value of another type.
    write("preferences", "saved",
          std::string("{\"active\": 1.0, \"size\": 0.3333333333333333, \"darkmode\": 0.0, "
                      "\"alwaysrunseq\": 0.0, \"delaypitchup\": 0.5, \"delaypitchdown\": 0.5, "
                      "\"scopespeed\": 0.25, \"followseqpar\": 1.0, \"knobspeed\": 0.7, "
                      "\"timefreeze\": 1.0, \"framewidth\": 900, \"frameheight\": 645, \"newer\": [1]}"));
    return 0;
}
