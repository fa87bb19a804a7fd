// A millisecond animation clock: progress 0..1 over a duration, once or looping.
#pragma once

#include <cstdint>

namespace Meruv {

// Reads the toolkit's clock. Elapsed times are taken in 32-bit arithmetic, so a clock that wraps
// between start and tick still gives the right difference. The fields are set right after
// construction. Main thread (one animation belongs to one view).
class Meruv_Animation
{
public:
    Meruv_Animation() = default;

    // Starts (or restarts) the animation now.
    void start();
    // Progress now: the time since start over the duration, within 0..1; looping, the time since
    // the start of the current round. A duration of 0 or less counts as finished (1).
    float tick();
    // Whether the last start or tick lay more than the duration after the start; never when looping.
    bool done() const;

    bool mLooping = false;
    int mDuration = 100;      // milliseconds
    int mCurrentTick = 0;     // time of the last start or tick
    int64_t mStartTick = 0;   // time of the last start (its lower 32 bits)
};

}   // namespace Meruv
