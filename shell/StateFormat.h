#pragma once
// The persistent chunks share a header: a 64-bit little-endian format version, or the tag of a foreign
// wrapper chunk ("VstW", big-endian) from which nothing is restored. Readers validate every count before
// they use it and stop at the first failed read.
#include "base/source/fstreamer.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <functional>
#include <optional>

namespace Ondrel3State {

constexpr Steinberg::uint64 kFormatVersion = 1;
constexpr Steinberg::int32 kParameterSlots = 55;
constexpr Steinberg::int32 kTracks = 5;
constexpr Steinberg::int32 kSteps = 32;

enum class Header
{
    Version1,
    WrapperChunk,
    Refused
};

// A stored parameter slot as the parameter takes it: NaN is no value at all (the parameter keeps the
// one it has), anything else is kept within 0..1, as the controller's parameters keep host values.
std::optional<double> slotValue(double stored);

// Reads the version, or recognises (and consumes) a wrapper chunk. Works on streams that cannot seek.
Header readHeader(Steinberg::IBStreamer& streamer);

// Controller side: the parameter slots of a component state, each handed to `apply` as it is read.
// A wrapper chunk is consumed and accepted without applying anything.
Steinberg::tresult readParameterSlots(Steinberg::IBStream* stream,
                                      const std::function<void(Steinberg::Vst::ParamID, double)>& apply);

// The controller's own chunk: version, editor width and height, hidden setting 0.
Steinberg::tresult writeControllerState(Steinberg::IBStream* stream, Steinberg::int32 width, Steinberg::int32 height,
                                        double hiddenSetting0);

struct ControllerState
{
    Steinberg::int32 width = 0;
    Steinberg::int32 height = 0;
    double hiddenSetting0 = 0.0;
};
// kResultOk with the three fields when the chunk reads whole; its values are the caller's to check.
Steinberg::tresult readControllerState(Steinberg::IBStream* stream, ControllerState& state);

} // namespace Ondrel3State
