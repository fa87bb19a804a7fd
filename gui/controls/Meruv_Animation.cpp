// Animation clock on the toolkit's millisecond clock.
#include "Meruv_Animation.h"

#include <algorithm>

#include "IFrame.h"

namespace Meruv {
namespace {

// Milliseconds from the start to the last reading, in 32-bit arithmetic.
int32_t elapsed(int currentTick, int64_t startTick)
{
    return int32_t(uint32_t(currentTick) - uint32_t(startTick));
}

}   // namespace

void Meruv_Animation::start()
{
    const uint32_t time = IFrame::getTicks();
    mStartTick = int64_t(time);
    mCurrentTick = int(time);
}

float Meruv_Animation::tick()
{
    mCurrentTick = int(IFrame::getTicks());
    // Without a duration there is nothing to animate (and nothing to divide by).
    if (mDuration <= 0)
        return 1.0f;
    int32_t e = elapsed(mCurrentTick, mStartTick);
    if (mLooping)
        e %= mDuration;
    e = std::clamp(e, int32_t(0), int32_t(mDuration));
    return float(e) / float(mDuration);
}

bool Meruv_Animation::done() const
{
    if (mLooping)
        return false;
    return elapsed(mCurrentTick, mStartTick) > mDuration;
}

}   // namespace Meruv
