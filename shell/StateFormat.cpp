/*
 * Reads and writes the little-endian chunks in which parameter slots and the controller's settings
 * are kept. Both readers call readHeader first, which leaves the stream just past the version, so
 * the fields must then be read in the order they were written. They part on a wrapper chunk:
 * readParameterSlots accepts it without applying anything, while readControllerState refuses it.
 */
#include "shell/StateFormat.h"

#include "engine/NormalizedValue.h"

#include <array>

using namespace Steinberg;

namespace Ondrel3State {

namespace {

constexpr uint32 kVstWrapperTag = 0x56737457; // "VstW"
constexpr int32 kVstWrapperTrailer = 160;

bool skip(IBStreamer& streamer, int64 bytes)
{
    std::array<char, 256> scratch {};
    while (bytes > 0) {
        // A skip of 600 bytes reads 256, 256 and 88; reading instead of seeking also notices a
        // stream that ends early.
        const TSize chunk = bytes < static_cast<int64>(scratch.size()) ? bytes : static_cast<int64>(scratch.size());
        if (streamer.readRaw(scratch.data(), chunk) != chunk)
            return false;
        bytes -= chunk;
    }
    return true;
}

uint32 bigEndian(const unsigned char bytes[4])
{
    return (uint32(bytes[0]) << 24) | (uint32(bytes[1]) << 16) | (uint32(bytes[2]) << 8) | uint32(bytes[3]);
}

uint32 littleEndian(const unsigned char bytes[4])
{
    return (uint32(bytes[3]) << 24) | (uint32(bytes[2]) << 16) | (uint32(bytes[1]) << 8) | uint32(bytes[0]);
}

} // namespace

std::optional<double> slotValue(double stored) { return normalizedValue(stored); }

Header readHeader(IBStreamer& streamer)
{
    unsigned char first[4] {};
    if (streamer.readRaw(first, 4) != 4)
        return Header::Refused;
    if (bigEndian(first) == kVstWrapperTag) {
        unsigned char sizeBytes[4] {};
        if (streamer.readRaw(sizeBytes, 4) == 4) {
            // The size is big-endian like the tag: bytes 00 00 01 00 give 256. With the top bit
            // set it turns negative, and nothing is skipped.
            const int32 size = static_cast<int32>(bigEndian(sizeBytes));
            if (size >= 0 && skip(streamer, size))
                skip(streamer, kVstWrapperTrailer);
        }
        // Once the tag matches, the answer is the same even if the size is bad or the stream ends
        // during the skip.
        return Header::WrapperChunk;
    }
    unsigned char second[4] {};
    if (streamer.readRaw(second, 4) != 4)
        return Header::Refused;
    // The four bytes tested for the tag are also the low half of the version, so no seeking back
    // is needed: 01 followed by seven zero bytes gives 1.
    const uint64 version = (uint64(littleEndian(second)) << 32) | littleEndian(first);
    return version == kFormatVersion ? Header::Version1 : Header::Refused;
}

tresult readParameterSlots(IBStream* stream, const std::function<void(Vst::ParamID, double)>& apply)
{
    if (!stream)
        return kResultFalse;
    IBStreamer streamer(stream, kLittleEndian);
    switch (readHeader(streamer)) {
    case Header::WrapperChunk: return kResultOk;
    case Header::Refused: return kResultFalse;
    case Header::Version1: break;
    }
    int32 slotCount = 0;
    // The bound keeps the reads inside the array. Fewer slots are accepted, and parameters past
    // the count are not passed to apply.
    if (!streamer.readInt32(slotCount) || slotCount < 0 || slotCount > kParameterSlots)
        return kResultFalse;
    // Every slot is read before any is applied: a chunk cut short changes nothing, as in the processor.
    std::array<double, kParameterSlots> slots {};
    for (int32 id = 0; id < slotCount; ++id)
        if (!streamer.readDouble(slots[static_cast<size_t>(id)]))
            return kResultFalse;
    for (int32 id = 0; id < slotCount; ++id)
        if (const auto accepted = slotValue(slots[static_cast<size_t>(id)]))
            apply(static_cast<Vst::ParamID>(id), *accepted);
    return kResultOk;
}

tresult writeControllerState(IBStream* stream, int32 width, int32 height, double hiddenSetting0)
{
    if (!stream)
        return kResultFalse;
    IBStreamer streamer(stream, kLittleEndian);
    const bool ok = streamer.writeInt64u(kFormatVersion) && streamer.writeInt32(width) && streamer.writeInt32(height) &&
                    streamer.writeDouble(hiddenSetting0);
    return ok ? kResultOk : kResultFalse;
}

tresult readControllerState(IBStream* stream, ControllerState& state)
{
    if (!stream)
        return kResultFalse;
    IBStreamer streamer(stream, kLittleEndian);
    if (readHeader(streamer) != Header::Version1)
        return kResultFalse;
    // Filled locally first, so a chunk that ends early leaves the caller's state untouched.
    ControllerState read;
    if (!streamer.readInt32(read.width) || !streamer.readInt32(read.height) ||
        !streamer.readDouble(read.hiddenSetting0))
        return kResultFalse;
    state = read;
    return kResultOk;
}

} // namespace Ondrel3State
