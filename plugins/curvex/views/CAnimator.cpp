// The animator's starts, ticks, eased values and jumps.
#include "CAnimator.h"

#include <algorithm>
#include <cstring>

namespace Curvex {

void CAnimator::Record::setLabel(State& state, const char* text)
{
    // Zeroing the whole buffer and copying at most 42 of its 43 bytes keeps the text terminated. A
    // null text leaves an empty label.
    std::memset(state.label, 0, sizeof(state.label));
    if (text != nullptr)
        std::strncpy(state.label, text, sizeof(state.label) - 1);
}

CAnimator::CAnimator(float interval, CAnimationClient* client) : mInterval(interval), mClient(client)
{}

CAnimator::~CAnimator()
{
    // The timer was given this object's pointer, so it must be withdrawn before the object goes.
    Meruv::RemoveTimerObject(this);
}

CAnimator::Record* CAnimator::addNewCreateAnimation(CAnimationObject* object, long id, float duration,
                                                    float curve, float delay, bool propertiesOff)
{
    // Written as a negated comparison so that a NaN duration is refused too. The minimum of 1 also
    // keeps the division by duration in onTimer away from zero. A refusal returns some earlier
    // record, so a caller has to compare its object before filling it.
    if (object == nullptr || !(duration >= 1.0f) || mCount >= kMaxRecords)
        return mCount > 0 ? &mRecords[mCount - 1] : nullptr;
    Record& record = mRecords[mCount];
    record = Record();
    record.object = object;
    record.id = id;
    record.properties = propertiesOff ? 0 : kAllProperties;
    record.duration = duration;
    record.curve = curve;
    record.delay = delay;
    record.nextDelay = delay;
    // The longest delay plus duration is what finishGroup mirrors delays against. With A at delay
    // 0 and B at delay 100, both lasting 250, the total is 350 and on the way back A waits 100 and
    // B waits 0.
    mTotalTime = std::max(mTotalTime, duration + delay);
    ++mCount;
    return &record;
}

float CAnimator::ease(float d, float e)
{
    // Both branches map 0 to 0 and 1 to 1, and their denominators stay at 1 or more for d within
    // 0..1. A negative e starts fast: d 0.5 with e -1.5 gives 1.25 / 1.75, about 0.71. A positive
    // e starts slowly: 1.5 gives about 0.29, and 0 is linear.
    if (e < 0.0f)
        return (1.0f - e) * d / (1.0f - e * d);
    return 1.0f - (1.0f + e) * (1.0f - d) / (1.0f + e * (1.0f - d));
}

namespace {

template <typename T> T between(T from, T to, float k)
{
    const T v = from + (to - from) * T(k);
    // std::clamp needs its lower bound first, hence the two orders. It stops rounding from
    // carrying a value past either state.
    return from < to ? std::clamp(v, from, to) : std::clamp(v, to, from);
}

}   // namespace

void CAnimator::apply(Record& record, const State& from, const State& to, float k)
{
    CAnimationObject* object = record.object;
    if ((record.properties & kPosition) != 0) {
        Meruv::CPoint where(between(from.x, to.x, k), between(from.y, to.y, k));
        object->ani_setPosition(where);
    }
    if ((record.properties & kWidth) != 0)
        object->ani_setWidth(between(from.width, to.width, k));
    if ((record.properties & kHeight) != 0)
        object->ani_setHeight(between(from.height, to.height, k));
    if ((record.properties & kOpacity) != 0)
        object->ani_setOpacity(between(from.opacity, to.opacity, k));
    // The flag switches when eased progress reaches one half, not at half the time.
    if ((record.properties & kEnabled) != 0)
        object->ani_setEnabled(between(from.enabled ? 1.0f : 0.0f, to.enabled ? 1.0f : 0.0f, k) > 0.5f);
    // The old label stays for the whole run and changes only on the step with k at 1.
    if ((record.properties & kLabel) != 0)
        object->ani_setLabel(k < 1.0f ? from.label : to.label);
    object->ani_update();
}

void CAnimator::finishGroup(long id)
{
    for (int i = 0; i < mCount; ++i) {
        Record& record = mRecords[i];
        if (record.id != id)
            continue;
        record.active = false;
        record.progress = 0.0f;
        // From here on, reverse names the direction of the next run, which is also how
        // applyPending in the display reads the current layout.
        if (!record.reverse) {
            record.reverse = true;
            record.nextDelay = mTotalTime - record.delay - record.duration;
        } else {
            record.reverse = false;
            record.nextDelay = record.delay;
        }
    }
}

void CAnimator::startAllAnimations()
{
    Meruv::RemoveTimerObject(this);
    if (!mRunning) {
        if (mClient != nullptr)
            mClient->ani_onAnimationStart(this);
        mRunning = true;
        mStopped = false;
    }
    // A run in progress is finished at once, once per group, so the new run goes back.
    bool activeAtStart[kMaxRecords] = {};
    // finishGroup clears active flags, so the state before it is kept aside and the decision rests
    // on that.
    for (int i = 0; i < mCount; ++i)
        activeAtStart[i] = mRecords[i].active;
    for (int i = 0; i < mCount; ++i) {
        bool firstOfGroup = true;
        for (int j = 0; j < i; ++j)
            if (mRecords[j].id == mRecords[i].id)
                firstOfGroup = false;
        if (firstOfGroup && activeAtStart[i])
            finishGroup(mRecords[i].id);
    }
    for (int i = 0; i < mCount; ++i) {
        mRecords[i].active = true;
        mRecords[i].countdown = mRecords[i].nextDelay;
    }
    Meruv::RegisterTimerObject(this, int64_t(std::max(1.0f, mInterval)), true);
}

void CAnimator::onTimer(int32_t elapsedMs)
{
    if (mCount == 0)
        return;
    bool anyActive = false;
    for (int i = 0; i < mCount; ++i)
        anyActive = anyActive || mRecords[i].active;
    if (!anyActive) {
        if (!mStopped) {
            if (mClient != nullptr)
                mClient->ani_onAnimationEnd(this);
            mRunning = false;
            mStopped = true;
        }
        Meruv::RemoveTimerObject(this);
        return;
    }
    if (mClient != nullptr)
        mClient->ani_onAnimationProgress(this);
    const float elapsed = float(elapsedMs);
    for (int i = 0; i < mCount; ++i) {
        Record& record = mRecords[i];
        if (!record.active)
            continue;
        record.countdown -= elapsed;
        if (record.countdown > 0.0f)
            continue;
        const float d = elapsed / record.duration + record.progress;
        // Negating the curve makes the return retrace the outward path. With curve -1.5 the way
        // out is at 0.625 when d is 0.4; the way back at d 0.6 has covered 0.375, which is the
        // same place.
        const float curve = record.reverse && !record.keepCurve ? -record.curve : record.curve;
        // ease is meant for d up to 1, so a late tick is cut to exactly 1 here.
        const float k = d >= 1.0f ? 1.0f : ease(d, curve);
        if (record.reverse)
            apply(record, record.end, record.start, k);
        else
            apply(record, record.start, record.end, k);
        if (d >= 1.0f)
            finishGroup(record.id);
        else
            record.progress = d;
    }
}

void CAnimator::setAllValues(bool toEnd)
{
    for (int i = 0; i < mCount; ++i) {
        Record& record = mRecords[i];
        const State& state = toEnd ? record.end : record.start;
        // Passing one state as both ends with k at 1 writes its values unchanged, including the
        // label. Properties outside the record's mask are left alone.
        apply(record, state, state, 1.0f);
        // A run in progress is not closed here. With no record active, the next timer tick reports
        // the end to the client and withdraws the timer.
        record.active = false;
        record.progress = 0.0f;
        record.reverse = toEnd;
        record.nextDelay = toEnd ? mTotalTime - record.delay - record.duration : record.delay;
    }
}

}   // namespace Curvex
