// The built bundle hosted as a DAW hosts it, once per fuzz run, and the property every input must
// leave intact: no crash or sanitizer report (the runtime checks those), the next blocks finite and
// within the bound the engine keeps for legal settings, processor and controller agreeing on every
// parameter, and a good state loading cleanly afterwards (nothing stays poisoned).
#pragma once

#include "host/BundleModule.h"
#include "host/PluginInstance.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ondrel3::fuzz {

/** Reports a broken property and stops the run (libFuzzer keeps the input that did it). */
[[noreturn]] void fail(const std::string& what);

class FuzzHost
{
public:
    /** The instance of this run: the bundle loaded, processor and controller started and connected. */
    static FuzzHost& get();

    host::PluginInstance& plugin() { return *instance; }
    host::BundleModule& module() { return *bundle; }

    /** Renders a few blocks of a signal within +-1 with the transport playing. */
    void renderAndCheck(const char* after);
    /** The processor's saved parameters against the controller's. */
    void checkAgreement(const char* after);
    /** Loads the state the instance started with into both sides, renders, and checks that every
        parameter is as in that state. Also forgets what the harness recorded. */
    void restoreAndCheck(const char* after);

    /** The processor's parameter slots in its saved state. */
    std::vector<double> processorSlots();

private:
    FuzzHost();

    std::unique_ptr<host::BundleModule> bundle;
    std::unique_ptr<host::PluginInstance> instance;
    std::vector<uint8_t> goodState;
    std::vector<double> goodSlots;
    uint32_t noise {1};
    double phase {0.};
};

/** The input as a source of small values, for targets that build several things from one input. */
class InputReader
{
public:
    InputReader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool empty() const { return position >= size; }
    uint8_t byte() { return position < size ? data[position++] : 0; }
    uint16_t word() { return uint16_t(byte() | (uint16_t(byte()) << 8)); }
    /** Up to count bytes, fewer at the end of the input. */
    std::vector<uint8_t> bytes(size_t count);

private:
    const uint8_t* data;
    size_t size;
    size_t position {0};
};

} // namespace ondrel3::fuzz
