// Step envelope data and its read-out at a song position.
#include "StepEnvelope.h"

#include <cmath>
#include <cstring>

namespace libFX {

namespace {

constexpr unsigned kDefaultStepCount = 16;

// Steps start at the first step_t-aligned offset after the header.
constexpr size_t stepsOffset()
{
    // Rounds the header size up to a multiple of the step alignment: a 12-byte header with 8-byte
    // alignment would give (12 + 7) / 8 * 8 = 16.
    return (sizeof(StepEnvelope::step_data_t) + alignof(StepEnvelope::step_t) - 1) /
           alignof(StepEnvelope::step_t) * alignof(StepEnvelope::step_t);
}

}   // namespace

// Header and steps share one zeroed block, so mStepData points into mBlock and is valid only as
// long as it. A capacity of 40 starts with 16 active steps, a capacity of 4 with 4.
StepEnvelope::StepEnvelope(unsigned capacity)
{
    const size_t bytes = stepsOffset() + static_cast<size_t>(capacity) * sizeof(step_t);
    mBlock.reset(new unsigned char[bytes]);
    std::memset(mBlock.get(), 0, bytes);
    mStepData = reinterpret_cast<step_data_t*>(mBlock.get());
    mStepData->capacity = capacity;
    mStepData->count = kDefaultStepCount < capacity ? kDefaultStepCount : capacity;
}

StepEnvelope::~StepEnvelope() = default;

StepEnvelope::step_t* StepEnvelope::getSteps()
{
    return reinterpret_cast<step_t*>(mBlock.get() + stepsOffset());
}

const StepEnvelope::step_t* StepEnvelope::getSteps() const
{
    return reinterpret_cast<const step_t*>(mBlock.get() + stepsOffset());
}

void StepEnvelope::setStepCount(unsigned count)
{
    // Without storage the count must stay 0, which readAt takes as empty; the clamp below would
    // raise it to 1.
    if (mStepData->capacity == 0) {
        return;
    }
    mStepData->count = count < 1 ? 1 : (count > mStepData->capacity ? mStepData->capacity : count);
}

float StepEnvelope::getStepValue(int index) const
{
    // The limit is the capacity, not the active count, so steps beyond the count keep their values
    // and stay reachable when the count shrinks.
    if (index < 0 || static_cast<unsigned>(index) >= mStepData->capacity) {
        return 0.0f;
    }
    return loadValue(getSteps()[index]);
}

void StepEnvelope::setStepValue(int index, float value)
{
    if (index < 0 || static_cast<unsigned>(index) >= mStepData->capacity) {
        return;
    }
    storeValue(getSteps()[index], value);
}

float StepEnvelope::readAt(double samplePosition)
{
    const double tick = mTickLength;
    const double count = static_cast<double>(mStepData->count);
    // Written as a negation so that a NaN tick length also ends here, before the divisions.
    if (!(tick > 0.0) || count <= 0.0) {
        mCurrentPosition = 0.0;
        return getStepValue(0);
    }
    const double cycleLength = tick * count;
    // Cycles run since mStartPosition decide the direction and the end of a run without loop; the
    // place within the cycle, r, comes from samplePosition itself.
    double cycles = std::fabs(samplePosition - mStartPosition) / cycleLength;
    double r = std::fmod(samplePosition, cycleLength) / tick;
    // fmod keeps the sign of its first argument: with tick 100 and 4 steps, position -50 gives
    // -0.5, which becomes 3.5.
    if (r < 0.0) {
        r += count;
    }
    double position = 0.0;
    int index = 0;
    if (mStepData->pingPong) {
        // One unit is now a forward and a backward pass, so an odd whole part of 2 x cycles means
        // backward. With 4 steps and r = 1.25, backward gives position 2.75 and index 2.
        cycles /= 2.0;
        if (cycles < 1.0 || mStepData->loop) {
            const bool backward = (static_cast<long long>(2.0 * cycles) & 1) != 0;
            position = backward ? count - r : r;
            // The backward half plays the mirrored step: at r = 0 the last active step, never
            // the stored step just past the active ones.
            index = backward ? static_cast<int>(count) - 1 - static_cast<int>(r) : static_cast<int>(r);
        } else {
            // A finished ping-pong run without loop rests on the first step, where its backward
            // pass ended.
            position = 0.0;
            index = 0;
        }
    } else if (cycles < 1.0 || mStepData->loop) {
        position = r;
        index = static_cast<int>(r);
    } else {
        // A finished forward run holds the last active step.
        position = count - 1.0;
        index = static_cast<int>(count) - 1;
    }
    mCurrentPosition = position;
    if (index < 0) {
        return 0.0f;
    }
    // Adding count to a tiny negative r can round to count itself, one past the last active step.
    if (index >= static_cast<int>(count)) {
        index = static_cast<int>(count) - 1;
    }
    return getStepValue(index);
}

}   // namespace libFX
