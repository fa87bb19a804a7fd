// Window allocation and the segment hand-over of the sliding-window maximum.
#include "CBufferMAxEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace libFX {

CBufferMAxEnvelope::CBufferMAxEnvelope(float windowMs) : mWindowMs(std::floor(windowMs))
{
    setSampleRate(44100.0f);
}

void CBufferMAxEnvelope::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    // At least one level, so a very low rate still has a window.
    allocate(std::max(1, static_cast<int>(mWindowMs * 0.001 * rate)));
}

void CBufferMAxEnvelope::allocate(int length)
{
    mSegment = std::make_unique<float[]>(static_cast<size_t>(length));
    mPreviousTail = std::make_unique<float[]>(static_cast<size_t>(length) + 1);
    mRingLength = length;
    reset();
}

void CBufferMAxEnvelope::reset()
{
    std::fill_n(mSegment.get(), mRingLength, 0.0f);
    std::fill_n(mPreviousTail.get(), mRingLength + 1, 0.0f);
    mPosition = 0;
    mSegmentMaximum = 0.0f;
    mAge = 0;
    mMaximum = 0.0f;
}

CBufferMAxEnvelope::Cursor CBufferMAxEnvelope::cursor() const
{
    return {mSegment.get(), mPreviousTail.get(), mRingLength, mPosition, mAge, mSegmentMaximum, mMaximum};
}

void CBufferMAxEnvelope::store(const Cursor& cursor)
{
    mPosition = cursor.position;
    mAge = cursor.age;
    mSegmentMaximum = cursor.segmentMaximum;
    mMaximum = cursor.maximum;
}

float CBufferMAxEnvelope::step(float level)
{
    Cursor c = cursor();
    const float maximum = c.step(level);
    store(c);
    return maximum;
}

void CBufferMAxEnvelope::finishSegment(const float* segment, float* previousTail, int length)
{
    // The next segment's windows reach back into this one: from each position to its end. Four
    // positions at a time: their maxima among themselves, then with everything after them.
    using Lanes = float __attribute__((vector_size(16)));
    float running = 0.0f;
    int j = length;
    while (j >= 4) {
        j -= 4;
        Lanes v;
        std::memcpy(&v, segment + j, sizeof(v));
        Lanes shifted = __builtin_shufflevector(v, v, 1, 2, 3, 3);
        v = v > shifted ? v : shifted;
        shifted = __builtin_shufflevector(v, v, 2, 3, 3, 3);
        v = v > shifted ? v : shifted;
        const Lanes after = {running, running, running, running};
        v = v > after ? v : after;
        std::memcpy(previousTail + j, &v, sizeof(v));
        running = v[0];
    }
    while (j > 0) {
        --j;
        running = segment[j] > running ? segment[j] : running;
        previousTail[j] = running;
    }
}

}   // namespace libFX
