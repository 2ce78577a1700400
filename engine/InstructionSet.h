#pragma once

// The instruction sets the delay line's loops are built for. Every build renders the same samples, bit for
// bit (the engine is compiled without contracted multiply-adds); the wider ones have more and wider registers
// and render faster.
enum class InstructionSet
{
    Sse2,   // every x86-64 processor
    Avx,    // four doubles to a register
    Avx512, // 32 registers: the loops' state stays in them
};

// The widest of them this processor runs, asked once when the module loads.
InstructionSet widestInstructionSet() noexcept;
