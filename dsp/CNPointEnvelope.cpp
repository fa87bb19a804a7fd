// Breakpoint envelope: point list, segment evaluation and restarts.
#include "CNPointEnvelope.h"

#include "AutoLock.h"
#include "CurveFunctions.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace DSP {

using Core::Threads::AutoLock;

namespace {

// Clamps against the minimum first, then the maximum; a NaN becomes the minimum.
template <typename T> T clampInto(T value, float min, float max)
{
    if (!(value >= min)) {
        value = min;
    }
    if (value > max) {
        value = max;
    }
    return value;
}

float mapOntoUnit(float value, float min, float max)
{
    // An empty, reversed or NaN range ends here, which also keeps the division below away from
    // zero.
    if (!(max > min)) {
        return 0.0f;
    }
    return (clampInto(value, min, max) - min) / (max - min);
}

// With the default curve range of -10 to 10, 0.5 gives -10 + 0.5 * 20 = 0. Input outside 0 to 1
// lands on the nearer limit.
float mapFromUnit(float normalized, float min, float max)
{
    return min + clampInto(normalized, 0.0f, 1.0f) * (max - min);
}

}   // namespace

CNPointEnvelope::CNPointEnvelope() = default;

CNPointEnvelope::~CNPointEnvelope()
{
    AutoLock lock(&mLock);
    // freeList() runs until it meets a null link, so a looped list has to be opened first.
    openRing();
    freeList(mFirst);
    mFirst = mLast = mCurrent = nullptr;
}

void CNPointEnvelope::init(float levelMin, float levelMax, float timeMin, float timeMax, float curveMin,
                           float curveMax, long /*unused*/)
{
    // The new ranges reach existing points only at the next recompute that clamps, for example
    // through updatePoints() or setSampleRate().
    mLevelMin = levelMin;
    mLevelMax = levelMax;
    mTimeMinMs = timeMin;
    mTimeMaxMs = timeMax;
    mCurveMin = curveMin;
    mCurveMax = curveMax;
}

void CNPointEnvelope::setSampleRate(float rate)
{
    if (!(rate > 0.0f)) {
        return;
    }
    AutoLock lock(&mLock);
    mSampleRate = rate;
    // Steps depend on the rate, but mPosition is a fraction of the segment, so playback keeps its
    // relative place across a rate change.
    recomputeAll();
}

void CNPointEnvelope::setLoopMode(bool loop)
{
    AutoLock lock(&mLock);
    openRing();
    mLoopMode = loop;
    applyLoopLinks();
}

float CNPointEnvelope::processBlock(int n)
{
    AutoLock lock(&mLock);
    // No current segment means an empty list or an open one that has played out; both hold the end
    // level until reset() picks a segment again.
    if (mCurrent == nullptr) {
        return getEndLevel();
    }
    const float firstValue = segmentValue(mCurrent, mPosition);
    if (n < 1) {
        return firstValue;   // an empty block reads without moving on
    }
    // The segment and the position in it stay in registers while the block steps through them.
    EnvelopeNode* current = mCurrent;
    double position = mPosition;
    // The first of the block's n advances. For n = 4 the loop below makes two more and the final
    // read is followed by the fourth, so the value read there belongs to the block's last sample.
    advanceOneSample(current, position);
    float result = firstValue;
    if (n > 1 && current != nullptr) {
        // Right at the start of a segment the block reports where it began.
        const bool atSegmentStart = current->step >= position;
        // Every sample but the last only moves on; the last one is read, then passed.
        for (int k = 1; k < n - 1 && current != nullptr; ++k) {
            advanceOneSample(current, position);
        }
        // Stays in use when an open list runs out before the block's last sample.
        float lastValue = getEndLevel();
        if (current != nullptr) {
            lastValue = segmentValue(current, position);
            advanceOneSample(current, position);
        }
        result = atSegmentStart ? firstValue : lastValue;
    }
    // Written back once per block; a null here makes later blocks return the end level.
    mCurrent = current;
    mPosition = position;
    return result;
}

CNPointEnvelope::ENV_POINT* CNPointEnvelope::addPoint(int i, const ENV_POINT& point)
{
    // Allocated before the lock so that the audio thread never waits on the allocator.
    EnvelopeNode* node = new (std::nothrow) EnvelopeNode();
    if (node == nullptr) {
        return nullptr;
    }
    node->point = point;

    AutoLock lock(&mLock);
    // The insertion below recognises the first node by its null previous link. In a closed ring
    // that link leads to the last node, and mFirst would not be updated.
    openRing();
    if (EnvelopeNode* before = nodeAt(i)) {
        node->next = before;
        node->previous = before->previous;
        if (before->previous != nullptr) {
            before->previous->next = node;
        } else {
            mFirst = node;
        }
        before->previous = node;
        // Inserting a 30 ms point before a 100 ms one leaves the latter 70 ms, so the total stays
        // 100. A result below the minimum time is raised to it by recomputeAll().
        before->point.timeMs -= point.timeMs;
    } else {
        node->previous = mLast;
        if (mLast != nullptr) {
            mLast->next = node;
        } else {
            mFirst = node;
        }
        mLast = node;
    }
    // The count has to be right before recomputeAll(), which uses it as the bound of its walk.
    ++mNumPoints;
    applyLoopLinks();
    recomputeAll();
    return &mFirst->point;
}

void CNPointEnvelope::removePoint(int i)
{
    EnvelopeNode* node = nullptr;
    {
        AutoLock lock(&mLock);
        node = nodeAt(i);
        if (node == nullptr) {
            return;
        }
        // Taken while the ring is still closed, so removing the last point of a loop yields the
        // first one as successor. A lone point in a loop is its own successor and counts as having
        // none.
        EnvelopeNode* following = node->next != node ? node->next : nullptr;
        // The first point does not inherit the time of a removed last point, since its segment
        // does not follow on in the list but begins again at the start level.
        if (following != nullptr && following != mFirst) {
            following->point.timeMs += node->point.timeMs;
        }
        // As in addPoint(), the null links at both ends tell the code below when mFirst or mLast
        // must move.
        openRing();
        if (node->previous != nullptr) {
            node->previous->next = node->next;
        } else {
            mFirst = node->next;
        }
        if (node->next != nullptr) {
            node->next->previous = node->previous;
        } else {
            mLast = node->previous;
        }
        // Playback must not keep a pointer to a node about to be deleted. It moves to the
        // successor with the same fraction, or ends if there is none.
        if (mCurrent == node) {
            mCurrent = following;
        }
        --mNumPoints;
        applyLoopLinks();
        recomputeAll();
    }
    delete node;   // after the lock: the audio thread never waits on the allocator
}

void CNPointEnvelope::updatePoint(int i)
{
    AutoLock lock(&mLock);
    EnvelopeNode* node = nodeAt(i);
    if (node == nullptr) {
        return;
    }
    // Clamping comes first because the next segment takes its start level from this point's stored
    // level.
    recompute(node, true);
    // The next segment starts at this point's level.
    if (node->next != nullptr && node->next != mFirst) {
        recompute(node->next, false);
    }
}

void CNPointEnvelope::updatePoints()
{
    AutoLock lock(&mLock);
    recomputeAll();
}

void CNPointEnvelope::clearPoints()
{
    EnvelopeNode* list = nullptr;
    {
        AutoLock lock(&mLock);
        // Opened while mFirst and mLast are still known, so that freeList() finds an end after the
        // lock is released.
        openRing();
        list = mFirst;
        mFirst = mLast = mCurrent = nullptr;
        mNumPoints = 0;
        mPosition = 0.0;
    }
    freeList(list);
}

void CNPointEnvelope::reset(double positionSamples)
{
    AutoLock lock(&mLock);
    mPosition = 0.0;
    // The start of the list is the fallback for the early returns below, including a NaN or
    // infinite position.
    mCurrent = mFirst;
    if (mFirst == nullptr || positionSamples == 0.0) {
        return;
    }
    // Takes the lock a second time, which works because it is recursive.
    const double length = getEnvSampleLen();
    if (!(length > 0.0) || !std::isfinite(positionSamples)) {
        return;
    }
    // fmod keeps the sign of its first operand: with a length of 1000, -100 stays -100 and becomes
    // 900 below. For segments of 400 and 600 samples, position 1500 leaves 500, passes the first
    // segment and ends at 100 / 600, about 0.17, in the second.
    double remaining = std::fmod(positionSamples, length);
    if (positionSamples < 0.0) {
        remaining += length;
    }
    EnvelopeNode* node = mFirst;
    for (int k = 0; k < mNumPoints && node != nullptr; ++k, node = node->next) {
        const double segmentSamples = std::trunc(1.0 / node->step);
        if (segmentSamples < 1.0) {
            continue;   // passed within one sample: no position inside it
        }
        if (remaining <= segmentSamples) {
            mCurrent = node;
            mPosition = remaining / segmentSamples;
            return;
        }
        remaining -= segmentSamples;
    }
    // Past the whole samples of the last segment: an open list has ended; a ring starts over.
    mCurrent = mLoopMode ? mFirst : nullptr;
}

void CNPointEnvelope::setStartLevel(float level, bool update)
{
    AutoLock lock(&mLock);
    mStartLevel = level;
    if (update) {
        recomputeAll();
    }
}

void CNPointEnvelope::getCurrentPosition(int& index, float& fraction)
{
    // Read once into a local, because processBlock() can change mCurrent on the audio thread
    // between the test and the use.
    const EnvelopeNode* current = mCurrent;
    if (current == nullptr) {
        index = -1;
        fraction = -1.0f;
        return;
    }
    index = current->point.index;
    fraction = static_cast<float>(mPosition);
}

void CNPointEnvelope::getValueString_Level(float level, char* text)
{
    std::snprintf(text, kValueStringSize, "%.2f%%", level * 100.0f);
}

void CNPointEnvelope::getValueString_Level(ENV_POINT* point, char* text)
{
    // A null point stands for the start of the envelope, which has a level but no point record.
    getValueString_Level(point != nullptr ? point->level : mStartLevel, text);
}

void CNPointEnvelope::getValueString_Curve(ENV_POINT* point, char* text)
{
    // Each sign is scaled by its own limit, so uneven ranges still reach 100% on both sides. With
    // limits -10 and 10, a curve of 5 prints 50.00% and -5 prints -50.00%. A limit of 0 gives 0%.
    const float curve = point != nullptr ? point->curve : 0.0f;
    float percent = 0.0f;
    if (curve >= 0.0f && mCurveMax != 0.0f) {
        percent = curve / mCurveMax * 100.0f;
    } else if (curve < 0.0f && mCurveMin != 0.0f) {
        percent = curve / mCurveMin * -100.0f;
    }
    std::snprintf(text, kValueStringSize, "%.2f%%", percent);
}

void CNPointEnvelope::getValueString_Time(ENV_POINT* point, float offsetMs, char* text)
{
    const double timeMs = point != nullptr ? point->timeMs : 0.0;
    std::snprintf(text, kValueStringSize, "%.2f ms", offsetMs + timeMs);
}

void CNPointEnvelope::scaleTimesByTempo(float a, float b)
{
    // With a = 120 and b = 60 the ratio is 2 and a 500 ms segment becomes 250 ms. Dividing by a
    // zero b gives an infinity or a NaN, which the test below rejects.
    const double ratio = static_cast<double>(a) / b;
    if (!(ratio > 0.0) || !std::isfinite(ratio)) {
        return;
    }
    AutoLock lock(&mLock);
    EnvelopeNode* node = mFirst;
    for (int k = 0; k < mNumPoints && node != nullptr; ++k, node = node->next) {
        node->point.timeMs /= ratio;
    }
    // Times pushed past a limit are clamped here, so scaling back by the inverse ratio does not
    // restore those.
    recomputeAll();
}

double CNPointEnvelope::getEnvSampleLen()
{
    AutoLock lock(&mLock);
    double samples = 0.0;
    const EnvelopeNode* node = mFirst;
    // The count bounds the walk because a ring has no null link. A zero-time segment has step 1.1
    // and so adds about 0.91 samples.
    for (int k = 0; k < mNumPoints && node != nullptr; ++k, node = node->next) {
        samples += 1.0 / node->step;
    }
    return samples;
}

CNPointEnvelope::ENV_POINT* CNPointEnvelope::getPoint(int i)
{
    // The pointer leads into the list node itself: it is valid until that point is removed or the
    // list is cleared, and edits through it reach playback only after updatePoint() or
    // updatePoints().
    EnvelopeNode* node = nodeAt(i);
    return node != nullptr ? &node->point : nullptr;
}

float CNPointEnvelope::normalizeLevel(float level) const
{
    return mapOntoUnit(level, mLevelMin, mLevelMax);
}

float CNPointEnvelope::normalizeCurve(float curve) const
{
    return mapOntoUnit(curve, mCurveMin, mCurveMax);
}

float CNPointEnvelope::denormalizeLevel(float normalized) const
{
    return mapFromUnit(normalized, mLevelMin, mLevelMax);
}

float CNPointEnvelope::denormalizeCurve(float normalized) const
{
    return mapFromUnit(normalized, mCurveMin, mCurveMax);
}

float CNPointEnvelope::getEndLevel() const
{
    return mLast != nullptr ? mLast->point.level : mStartLevel;
}

CNPointEnvelope::EnvelopeNode* CNPointEnvelope::nodeAt(int i) const
{
    // Needed for a looped list, where stepping past the last node would come round to the first
    // instead of reaching null.
    if (i < 0 || i >= mNumPoints) {
        return nullptr;
    }
    EnvelopeNode* node = mFirst;
    for (int k = 0; k < i && node != nullptr; ++k) {
        node = node->next;
    }
    return node;
}

void CNPointEnvelope::recompute(EnvelopeNode* node, bool clamp)
{
    ENV_POINT& point = node->point;
    if (clamp) {
        // The clamped values are written back into the point, so the editor and stored records see
        // them too.
        point.timeMs = clampInto(point.timeMs, mTimeMinMs, mTimeMaxMs);
        point.level = clampInto(point.level, mLevelMin, mLevelMax);
        point.curve = clampInto(point.curve, mCurveMin, mCurveMax);
    }
    // A segment of time 0, or one so short that its step would overflow to infinity (damaged
    // chunks carry such times), gets a step above 1, so it is passed within one sample.
    const double segmentSamples = point.timeMs * 0.001 * mSampleRate;
    const double step = segmentSamples > 0.0 ? 1.0 / segmentSamples : 1.1;
    node->step = std::isfinite(step) ? step : 1.1;
    // In a loop the first node's previous link leads to the last point, yet its segment still
    // begins at the start level, so each round restarts from there.
    node->segmentStartLevel = node == mFirst ? mStartLevel : node->previous->point.level;
    node->levelChange = point.level - node->segmentStartLevel;
    node->curve = point.curve;
}

void CNPointEnvelope::recomputeAll()
{
    EnvelopeNode* node = mFirst;
    // Front to back, because each node takes its start level from the previous point, whose level
    // must already be clamped.
    for (int k = 0; k < mNumPoints && node != nullptr; ++k, node = node->next) {
        node->point.index = k;
        recompute(node, true);
    }
}

void CNPointEnvelope::openRing()
{
    if (mFirst != nullptr) {
        mFirst->previous = nullptr;
        mLast->next = nullptr;
    }
}

void CNPointEnvelope::applyLoopLinks()
{
    if (mFirst == nullptr) {
        return;
    }
    // A single looped point is linked to itself in both directions.
    mFirst->previous = mLoopMode ? mLast : nullptr;
    mLast->next = mLoopMode ? mFirst : nullptr;
}

float CNPointEnvelope::segmentValue(const EnvelopeNode* node, double position) const
{
    return node->segmentStartLevel +
           node->levelChange * get_Exp_ASC(static_cast<float>(position), node->curve);
}

void CNPointEnvelope::advanceOneSample(EnvelopeNode*& current, double& position)
{
    // A step of 0.3 from position 0.9 gives 1.2: the segment is left and the next one starts at
    // 0.2, so the overshoot is carried over rather than dropped.
    position += current->step;
    if (position < 1.0) {
        return;
    }
    EnvelopeNode* next = current->next;
    // Skips one such segment at most; a second in a row becomes current and is left after one
    // sample by its step above 1. At the end of an open list the result is null.
    if (next != nullptr && next->point.timeMs <= 0.0) {
        next = next->next;   // a zero-length segment is passed over
    }
    current = next;
    position -= std::floor(position);
}

// Needs a list that ends in null, so callers open the ring first. The next link is read before its
// node is deleted.
void CNPointEnvelope::freeList(EnvelopeNode* first)
{
    while (first != nullptr) {
        EnvelopeNode* next = first->next;
        delete first;
        first = next;
    }
}

}   // namespace DSP
