// Sanitizer builds: the sanitizer runtime owns malloc and the lock functions, so nothing is counted.

#include "host/RealtimeGuard.h"

namespace ondrel3::host {

bool RealtimeGuard::available() { return false; }

void RealtimeGuard::arm() noexcept {}

void RealtimeGuard::disarm() noexcept {}

} // namespace ondrel3::host
