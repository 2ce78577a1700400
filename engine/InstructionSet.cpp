#include "InstructionSet.h"

namespace {
// At load time: a function-local static would take a lock on the audio thread.
InstructionSet detect() noexcept
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl"))
        return InstructionSet::Avx512;
    if (__builtin_cpu_supports("avx"))
        return InstructionSet::Avx;
    return InstructionSet::Sse2;
}
const InstructionSet kWidest = detect();
} // namespace

InstructionSet widestInstructionSet() noexcept { return kWidest; }
