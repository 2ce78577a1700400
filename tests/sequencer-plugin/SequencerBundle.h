/*
 * Puts edits into the plug-in's sequencer and reads back their effect. Parameter changes take a
 * processed block to arrive, while messages are delivered directly, so a track has to be selected
 * and a block run before steps that name no lane are sent. Results are read either from a saved
 * state chunk, through accessors with fixed offsets, or from the update messages recorded on their
 * way out of the processor.
 */
#pragma once
// Driving the sequencer of the built bundle the way the editor and a host do: step edits and clears
// as messages, state chunks, and the "UpdateSequencer" records the processor sends back.
#include "../host/BundleFixture.h"

#include "host/HostMessage.h"
#include "sequencer/ParamSequencerData.h"

#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>
#include <string>
#include <vector>

namespace ondrel3::test {

constexpr ParamID kSeqParamSelect = 11;
constexpr ParamID kSeqSpeedSelect = 12;
constexpr ParamID kStepChanged = 13;
constexpr ParamID kRecall = 46;
constexpr ParamID kAlwaysRunSeq = 47;
// The length of a whole state: the tracks start at 456, and five of 272 bytes end at 1816.
constexpr size_t kChunkBytes = 1816;

inline Steinberg::tresult sendToProcessor(host::PluginInstance& plugin, const char* messageId, const char* attribute,
                                          const void* data, uint32_t size)
{
    return plugin.sendToComponent(messageId, attribute, data, size);
}

// lanePlusOne: 0 (as older editors sent) for the lane parameter 11 selects, else the lane + 1.
inline Steinberg::tresult sendStep(host::PluginInstance& plugin, int32_t step, double value, uint32_t size = 24,
                                   int32_t lanePlusOne = 0)
{
    // The buffer never falls below the 24 bytes written here, so a smaller `size` sends a
    // truncated record without writing out of bounds. A larger one is padded with zeros.
    std::vector<uint8_t> payload(size > 24 ? size : 24, 0);
    std::memcpy(payload.data(), &lanePlusOne, 4);
    std::memcpy(payload.data() + 12, &step, 4);
    std::memcpy(payload.data() + 16, &value, 8);
    return sendToProcessor(plugin, "BinaryMessage", "SetStepValue", payload.data(), size);
}

// Each name in `attributes` is set to 1 as a bare flag. `extra` carries attributes whose value
// matters, such as a lane.
inline Steinberg::tresult sendInt(host::PluginInstance& plugin, std::vector<const char*> attributes,
                                  std::vector<std::pair<const char*, int64_t>> extra = {})
{
    // owned() takes over the reference the new object starts with, so the message is released when
    // the pointer goes out of scope.
    Steinberg::IPtr<host::HostMessage> message = Steinberg::owned(new host::HostMessage());
    message->setMessageID("IntMessage");
    for (const char* name : attributes)
        message->getAttributes()->setInt(name, 1);
    for (const auto& [name, value] : extra)
        message->getAttributes()->setInt(name, value);
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> point(plugin.component());
    return point->notify(message);
}

// Selects `track` (parameter 11) and enters the 32 values as a pattern operation does.
template <typename Sample = float>
void enterPattern(host::PluginInstance& plugin, int track, const std::vector<double>& values)
{
    // Five tracks share the range 0 to 1, so track 3 is selected by 0.75. The one-sample block
    // delivers the selection before the first step is sent. `values` must hold at least 32
    // entries.
    plugin.inputChanges().add(kSeqParamSelect, track / 4.0);
    Sample silence[2][1] = {{0}, {0}};
    Sample* channels[2] = {silence[0], silence[1]};
    plugin.process(channels, channels, 1);
    for (int step = 0; step < 32; ++step)
        sendStep(plugin, step, values[static_cast<size_t>(step)]);
}

// The "UpdateSequencer" records sent so far, oldest first.
inline std::vector<ParamSequencerData> sequencerUpdates(host::PluginInstance& plugin)
{
    std::vector<ParamSequencerData> records;
    for (const host::RecordedMessage* message : plugin.processorMessages().named("UpdateSequencer")) {
        const std::vector<uint8_t>* bytes = message->binary("UpdateSequencer");
        ParamSequencerData record;
        // A record of another size is still added, with its contents left as constructed, so the
        // count of updates stays true.
        if (bytes && bytes->size() == sizeof(record))
            std::memcpy(&record, bytes->data(), sizeof(record));
        records.push_back(record);
    }
    return records;
}

// Little-endian fields of a component-state chunk.
template <typename T>
T field(const std::vector<uint8_t>& chunk, size_t offset)
{
    // Copying the bytes avoids an unaligned read, since many fields do not lie on a multiple of
    // their size. The field must lie wholly within the chunk.
    T value {};
    std::memcpy(&value, chunk.data() + offset, sizeof(T));
    return value;
}
inline double slot(const std::vector<uint8_t>& chunk, int id) { return field<double>(chunk, 12 + 8 * size_t(id)); }
inline size_t trackOffset(int t) { return 16 + 8 * 55 + 272 * size_t(t); }
inline bool trackHasPattern(const std::vector<uint8_t>& c, int t) { return field<int16_t>(c, trackOffset(t)) != 0; }
inline bool trackActive(const std::vector<uint8_t>& c, int t) { return field<int16_t>(c, trackOffset(t) + 2) != 0; }
inline double trackSpeed(const std::vector<uint8_t>& c, int t) { return field<double>(c, trackOffset(t) + 4); }
// Step 31 of track 4 is at 1544 + 16 + 248 = 1808, the last eight bytes of the chunk.
inline double stepValue(const std::vector<uint8_t>& c, int t, int i)
{
    return field<double>(c, trackOffset(t) + 16 + 8 * size_t(i));
}

} // namespace ondrel3::test
