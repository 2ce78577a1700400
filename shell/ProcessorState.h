#pragma once
// The processor's component state: every parameter slot and the five sequencer tracks.
#include "shell/StateFormat.h"

class Ondrel3FX;
struct ParamSequencerData;

namespace Ondrel3State {

// Both work on the engine's main-thread view and post their changes as engine commands, so they may
// run while the audio thread renders. `record` is the processor's sequencer record (the read and
// write buffer).
Steinberg::tresult writeComponentState(Steinberg::IBStream* stream, Ondrel3FX& engine, ParamSequencerData& record);
Steinberg::tresult readComponentState(Steinberg::IBStream* stream, Ondrel3FX& engine, ParamSequencerData& record);

} // namespace Ondrel3State
