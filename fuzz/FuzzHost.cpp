/*
 * Drives one hosted plug-in instance with a test signal and stops the process when a checked
 * property breaks. The constructor loads and starts the instance, renders once, then keeps its
 * saved state and parameter slots as the reference. The fuzz targets feed their input to the same
 * instance, call renderAndCheck() or checkAgreement(), and finish with restoreAndCheck(), which
 * reloads the reference for the next input. Noise and phase carry on from call to call, so the
 * signal is not restarted between inputs.
 */
#include "FuzzHost.h"

#include "host/AudioBlock.h"
#include "host/ByteStream.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ondrel3::fuzz {

namespace {
constexpr double kRate = 48000.;
constexpr int32_t kBlock = 256;
constexpr int kBlocks = 4;
constexpr double kOutputBound = 2.0; // what the engine keeps to for inputs within +-1

// Parameters whose saved slot is the engine's own reading of the value, compared as on/off.
bool isSwitch(uint32_t id) { return (id >= 5 && id <= 9) || id == 47 || id == 53; }

// Parameters the processor keeps no value of its own for (the per-lane speed, the steps, recall).
bool comparable(uint32_t id) { return id != 12 && !(id >= 13 && id <= 46); }
} // namespace

void fail(const std::string& what)
{
    std::fprintf(stderr, "ondrel3 fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    // abort() need not flush open streams, hence the explicit flush before it.
    std::abort();
}

std::vector<uint8_t> InputReader::bytes(size_t count)
{
    // The inner min keeps the subtraction from wrapping below zero. With size 10, position 8 and
    // count 16, two bytes are taken.
    const size_t taken = std::min(count, size - std::min(position, size));
    std::vector<uint8_t> out(data + position, data + position + taken);
    position += taken;
    return out;
}

FuzzHost& FuzzHost::get()
{
    static FuzzHost host;
    return host;
}

FuzzHost::FuzzHost()
{
    std::string error;
    bundle = host::BundleModule::load(ONDREL3_BUNDLE, error);
    if (!bundle)
        fail("cannot load the bundle: " + error);
    instance = host::PluginInstance::create(*bundle, error);
    if (!instance || instance->start(kRate, kBlock) != Steinberg::kResultOk)
        fail("cannot start the plug-in: " + error);
    instance->transport().setTempo(120.);
    instance->transport().setPlaying(true);
    renderAndCheck("start");
    goodState = instance->componentState().value_or(std::vector<uint8_t> {});
    goodSlots = processorSlots();
    // With no reference slots, the comparison loop in restoreAndCheck() would run zero times and
    // pass without checking a thing.
    if (goodState.empty() || goodSlots.empty())
        fail("no state to come back to");
}

void FuzzHost::renderAndCheck(const char* after)
{
    host::AudioBlock<float> in(2, kBlock), out(2, kBlock);
    for (int block = 0; block < kBlocks; ++block) {
        for (int32_t i = 0; i < kBlock; ++i) {
            // The generator wraps modulo 2^32, and its low bits repeat quickly, so only the upper
            // 24 are used. They add at most 0.125 either way to a sine of 0.5, so the input peaks
            // at 0.625.
            noise = noise * 1664525u + 1013904223u;
            const double value = 0.5 * std::sin(phase) + 0.25 * (double(noise >> 8) / double(1u << 24) - 0.5);
            phase += 2. * M_PI * 220. / kRate;
            in.channel(0)[i] = in.channel(1)[i] = float(value);
        }
        instance->process(in.channels(), out.channels(), kBlock);
        for (size_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < kBlock; ++i) {
                const float v = out.channel(c)[i];
                // NaN compares false with any bound, so it needs the separate isfinite() test.
                if (!std::isfinite(v) || std::fabs(v) > kOutputBound)
                    fail(std::string("output ") + std::to_string(v) + " after " + after);
            }
    }
    instance->advanceTime(10);
}

std::vector<double> FuzzHost::processorSlots()
{
    const auto state = instance->componentState();
    std::vector<double> slots;
    if (!state || state->size() < 12)
        return slots;
    int32_t count = 0;
    std::memcpy(&count, state->data() + 8, 4);
    // The count comes from the chunk itself, so the chunk's size limits the loop too. A 30-byte
    // chunk gives two slots (12 + 16 = 28) whatever count it claims, and a negative count gives
    // none. memcpy is used because the doubles start at offset 12, which is not a multiple of 8.
    for (int32_t i = 0; i < count && 12 + size_t(i + 1) * 8 <= state->size(); ++i) {
        double value = 0.;
        std::memcpy(&value, state->data() + 12 + size_t(i) * 8, 8);
        slots.push_back(value);
    }
    return slots;
}

void FuzzHost::checkAgreement(const char* after)
{
    const auto slots = processorSlots();
    for (uint32_t id = 0; id < slots.size(); ++id) {
        // Parameter 54 is left out of this comparison only; restoreAndCheck() still holds it to
        // the reference slots.
        if (!comparable(id) || id == 45 || id == 54)
            continue;
        const double processor = slots[id];
        const double controller = instance->controller()->getParamNormalized(id);
        if (!std::isfinite(processor) || processor < 0. || processor > 1.)
            fail("processor holds " + std::to_string(processor) + " for parameter " + std::to_string(id) + " after " +
                 after);
        // Switches agree when both sides fall on the same side of 0.5, so 0.7 matches 1.0. Other
        // parameters must be exactly equal, without tolerance.
        const bool same = isSwitch(id) ? (processor >= 0.5) == (controller >= 0.5) : processor == controller;
        if (!same)
            fail("parameter " + std::to_string(id) + ": processor " + std::to_string(processor) + ", controller " +
                 std::to_string(controller) + " after " + after);
    }
}

void FuzzHost::restoreAndCheck(const char* after)
{
    if (instance->setComponentState(goodState) != Steinberg::kResultOk)
        fail(std::string("the good state is refused after ") + after);
    renderAndCheck("the good state");
    const auto slots = processorSlots();
    for (uint32_t id = 0; id < slots.size() && id < goodSlots.size(); ++id)
        if (comparable(id) && slots[id] != goodSlots[id] &&
            !(isSwitch(id) && (slots[id] >= 0.5) == (goodSlots[id] >= 0.5)))
            fail("parameter " + std::to_string(id) + " stays at " + std::to_string(slots[id]) +
                 " after the good state, after " + after);
    checkAgreement("the good state");
    // The instance outlives this input, so records left here would carry over into the next one.
    instance->processorMessages().clear();
    instance->controllerMessages().clear();
    instance->componentHandler().clear();
}

} // namespace ondrel3::fuzz
