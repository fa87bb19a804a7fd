// The millisecond clock.
#pragma once

#include <cstdint>

namespace Core::Time {

// Milliseconds since system start from a monotonic clock. Callers use only the difference of
// two readings a few seconds apart; the value wraps after about 49 days. Any thread.
uint32_t getTicks();

}   // namespace Core::Time
