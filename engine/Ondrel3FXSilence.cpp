// Silence: the echo tail the engine reports, and skipping blocks of silent input once the echoes are gone.
#include "Ondrel3FX.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// Zero in every sample (either sign): no bit set but the sign bit. Checked in runs of plain integer ORs, which
// the compiler vectorizes, stopping at the first run with sound in it.
template <typename Sample>
bool allZero(Sample** channels, int32_t count, int32_t frames) noexcept
{
    using Bits = std::conditional_t<sizeof(Sample) == sizeof(uint32_t), uint32_t, uint64_t>;
    constexpr int32_t kRun = 64;
    if (count > 0 && frames > 0 && channels[0][0] != Sample(0)) // sound mostly shows at once
        return false;
    for (int32_t c = 0; c < count; ++c)
        for (int32_t start = 0; start < frames; start += kRun) {
            const Sample* run = channels[c] + start;
            const int32_t n = frames - start < kRun ? frames - start : kRun;
            Bits any = 0;
            for (int32_t i = 0; i < n; ++i) {
                Bits bits;
                std::memcpy(&bits, run + i, sizeof bits);
                any |= bits << 1;
            }
            if (any != 0)
                return false;
        }
    return true;
}

} // namespace

// Silent input for longer than the tail of the settings, with nothing changed meanwhile and the delay line
// settled: what rendering would still produce is the filters' dither and echoes below -120 dB.
template <typename Sample>
bool Ondrel3FX::skipsSilence(Sample** inputs, Sample** outputs, int32_t frames) noexcept
{
    const bool silentInput = allZero(inputs, numInputs, frames);
    refreshTail(silentInput, frames);
    skipping = silentInput && tail != Delay::kEndlessTail && quietFrames >= tail && delay.isSettled();
    quietFrames = silentInput ? quietFrames + frames : 0;
    if (!skipping)
        return false;
    delay.skip(frames);
    for (int32_t c = 0; c < numOutputs; ++c)
        std::fill(outputs[c], outputs[c] + frames, Sample(0));
    finishBlock(nullptr, frames);
    return true;
}

template bool Ondrel3FX::skipsSilence(float** inputs, float** outputs, int32_t frames) noexcept;
template bool Ondrel3FX::skipsSilence(double** inputs, double** outputs, int32_t frames) noexcept;

// Working the tail out reads every step of the Active lanes, so after a change it waits for a silent block
// (which needs it) or at most 10 ms of audio (so the host hears of it soon).
void Ondrel3FX::refreshTail(bool silentInput, int32_t frames) noexcept
{
    framesSinceTail += frames;
    if (!tailStale || (!silentInput && framesSinceTail < static_cast<int64_t>(sampleRate / 100.0)))
        return;
    tail = delay.tailSamples();
    publishedTail.store(tail, std::memory_order_relaxed);
    // Gliding controls count with where they are on the way; once they are at rest the tail is worked out
    // again from where they arrived.
    tailStale = !delay.smoothersAtRest();
    framesSinceTail = 0;
}

int64_t Ondrel3FX::tailSamples() noexcept
{
    if (mainThreadOwns.load(std::memory_order_acquire)) {
        applyPendingCommands();
        return delay.tailSamples();
    }
    return publishedTail.load(std::memory_order_relaxed);
}
