/*
 * Builds preset files by driving a real engine instead of laying out the state by hand. Settings
 * and lanes become commands posted to a fresh engine, the state writer turns that engine into a
 * component chunk, and the chunk is wrapped with the meta XML into a preset file. The first
 * failure ends the work with false and a reason in `error`, and the caller's output vector is then
 * left as it was.
 */
#include "presets/PresetWriter.h"

#include "engine/Ondrel3FX.h"
#include "shell/Ondrel3Ids.h"
#include "shell/ParameterTable.h"
#include "shell/ProcessorState.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <cstring>
#include <memory>

namespace Ondrel3Presets {

namespace {

using Steinberg::IPtr;
using Steinberg::MemoryStream;
using Steinberg::owned;

// Titles must match exactly, case included: "dry/wet" does not find "Dry/Wet". Null means no entry
// has the title.
const Ondrel3Parameters::ParameterEntry* parameterTitled(const char* title)
{
    for (const auto& entry : Ondrel3Parameters::table())
        if (std::strcmp(entry.title, title) == 0)
            return &entry;
    return nullptr;
}

bool post(Ondrel3FX& engine, const SequencerCommand& command, std::string& error)
{
    if (engine.postCommand(command))
        return true;
    error = "the engine refused an edit";
    return false;
}

// Stops at the first bad setting. Those already posted stay in the engine, which does no harm
// because componentState then drops it.
bool applySettings(const FactoryPreset& preset, Ondrel3FX& engine, std::string& error)
{
    for (const Setting& setting : preset.settings) {
        const auto* entry = parameterTitled(setting.title);
        if (!entry) {
            error = std::string(preset.name) + ": no parameter is titled \"" + setting.title + "\"";
            return false;
        }
        // Written as a negated range test so that NaN, which fails every comparison, is rejected
        // too.
        if (!(setting.value >= 0.0 && setting.value <= 1.0)) {
            error = std::string(preset.name) + ": \"" + setting.title + "\" is outside 0..1";
            return false;
        }
        SequencerCommand command;
        command.kind = SequencerCommand::Kind::SetParameter;
        command.index = static_cast<int32_t>(entry->id);
        command.value = setting.value;
        if (!post(engine, command, error))
            return false;
    }
    return true;
}

// After the settings: a hand change of a lane's parameter would suspend the lane again.
bool applyLanes(const FactoryPreset& preset, Ondrel3FX& engine, std::string& error)
{
    for (const LanePattern& pattern : preset.lanes) {
        SequencerCommand command;
        command.kind = SequencerCommand::Kind::LoadTrack;
        command.index = static_cast<int32_t>(pattern.lane);
        command.track.speed = pattern.speed;
        command.track.empty = 0;
        command.track.automationActive = 1;
        // All steps are checked before the track is posted, so a lane with a bad step never
        // reaches the engine.
        for (int i = 0; i < kLaneSteps; ++i) {
            const double value = pattern.steps[static_cast<size_t>(i)];
            if (!(value >= 0.0 && value <= 1.0)) {
                error = std::string(preset.name) + ": a step is outside 0..1";
                return false;
            }
            command.track.stepValue[i] = value;
        }
        if (!post(engine, command, error))
            return false;
    }
    return true;
}

// Copies the data out, because the stream's buffer goes away with the stream.
std::vector<uint8_t> bytesOf(MemoryStream& stream)
{
    const auto* data = reinterpret_cast<const uint8_t*>(stream.getData());
    return std::vector<uint8_t>(data, data + stream.getSize());
}

// What hosts show in their preset browsers without loading the plug-in.
std::string metaInfo(const FactoryPreset& preset)
{
    // Values are inserted without XML escaping, so a preset name must not hold an ampersand, a
    // less-than sign or a double quote.
    auto attribute = [](const char* id, const std::string& value) {
        return std::string("\t<Attr id=\"") + id + "\" value=\"" + value +
               "\" type=\"string\" flags=\"writeProtected\"/>\n";
    };
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MetaInfo>\n" + attribute("MediaType", "VstPreset") +
           attribute("PlugInName", Ondrel3Ids::kProcessorName) +
           attribute("PlugInCategory", Ondrel3Ids::kSubCategories) + attribute("Name", preset.name) + "</MetaInfo>\n";
}

} // namespace

bool componentState(const FactoryPreset& preset, std::vector<uint8_t>& chunk, std::string& error)
{
    // The built-in start values, never the user's stored defaults: every machine builds the same files.
    auto engine = std::make_unique<Ondrel3FX>(EngineStartPreferences {});
    if (!applySettings(preset, *engine, error) || !applyLanes(preset, *engine, error))
        return false;
    // owned() takes over the reference that `new` starts with. A plain IPtr would add a second one
    // and the stream would never be freed.
    IPtr<MemoryStream> stream = owned(new MemoryStream());
    auto record = std::make_unique<ParamSequencerData>();
    if (Ondrel3State::writeComponentState(stream, *engine, *record) != Steinberg::kResultOk) {
        error = std::string(preset.name) + ": the state writer failed";
        return false;
    }
    chunk = bytesOf(*stream);
    return true;
}

bool presetFile(const FactoryPreset& preset, std::vector<uint8_t>& bytes, std::string& error)
{
    std::vector<uint8_t> chunk;
    if (!componentState(preset, chunk, error))
        return false;
    // This stream reads the chunk's memory in place, so `chunk` must outlive it and must not be
    // resized while it is in use.
    IPtr<MemoryStream> component = owned(new MemoryStream(chunk.data(), static_cast<Steinberg::TSize>(chunk.size())));
    IPtr<MemoryStream> file = owned(new MemoryStream());
    const std::string xml = metaInfo(preset);
    // The null pointer stands for the controller state: the file carries the component state
    // alone.
    if (!Steinberg::Vst::PresetFile::savePreset(file, Ondrel3Ids::kProcessorUID, component, nullptr, xml.c_str(),
                                                static_cast<Steinberg::int32>(xml.size()))) {
        error = std::string(preset.name) + ": the preset file could not be written";
        return false;
    }
    bytes = bytesOf(*file);
    return true;
}

} // namespace Ondrel3Presets
