// Millisecond clock on CLOCK_MONOTONIC.
#include "CoreTime.h"

#include <ctime>

namespace Core::Time {

// Converts the monotonic time to milliseconds, 5 s and 250000000 ns giving 5250; unsigned
// subtraction stays right across one wrap.
uint32_t getTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t milliseconds =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds);
}

}   // namespace Core::Time
