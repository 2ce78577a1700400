#pragma once

// Counts heap allocations made on the calling thread while armed. Replaces the global
// operator new and malloc family of the test binary; off under sanitizers, which own them.
namespace allocations {
bool available();
void arm();
long disarm(); // allocations since arm()
} // namespace allocations
