// Messages built from fuzz input: any message id, attribute names (ours and others), value kinds and
// sizes, several in a row.
#pragma once

#include "FuzzHost.h"

#include "pluginterfaces/vst/ivstmessage.h"

namespace ondrel3::fuzz {

/** The next message of the input, or null at its end. */
Steinberg::IPtr<Steinberg::Vst::IMessage> nextMessage(InputReader& input);

} // namespace ondrel3::fuzz
