// Layout animations of the Curvex panel: the animated-object and client interfaces and the animator.
#pragma once

#include "CPoint.h"
#include "CTimerObject.h"

namespace Curvex {

class CAnimator;

// Something the animator moves, resizes, fades, enables or relabels. Main thread.
class CAnimationObject
{
public:
    virtual ~CAnimationObject() = default;
    virtual void ani_setPosition(Meruv::CPoint& topLeft) = 0;
    virtual void ani_setWidth(float) {}
    virtual void ani_setHeight(float) {}
    virtual void ani_setOpacity(float) {}
    virtual void ani_setEnabled(bool) {}
    virtual void ani_setLabel(const char*) {}
    virtual void ani_update() = 0;
};

// Told when a run of the animator starts, ticks and ends. Main thread.
class CAnimationClient
{
public:
    virtual ~CAnimationClient() = default;
    virtual void ani_onAnimationStart(CAnimator*) {}
    virtual void ani_onAnimationProgress(CAnimator*) {}
    virtual void ani_onAnimationEnd(CAnimator*) {}
};

// Runs up to 64 property animations between two stored states along an eased curve. Each start
// runs every record in the direction opposite to its previous run; records with one id start, end
// and reverse together. Progress comes from the elapsed milliseconds the timer reports, so a run
// ends on time whatever the timer's real period. Main thread only; nothing is allocated.
class CAnimator : public Meruv::CTimerObject
{
public:
    enum Property : int
    {
        kPosition = 1,
        kWidth = 2,
        kHeight = 4,
        kOpacity = 8,
        kEnabled = 16,
        kLabel = 32,
        kAllProperties = 63
    };
    static constexpr int kMaxRecords = 64;

    struct State
    {
        double x = 0.0;
        double y = 0.0;
        float width = 0.0f;
        float height = 0.0f;
        float opacity = 0.0f;
        bool enabled = false;
        char label[43] = {};
    };

    struct Record
    {
        CAnimationObject* object = nullptr;
        long id = 0;
        State start;
        State end;
        int properties = 0;
        float duration = 0.0f;
        float delay = 0.0f;
        float curve = 0.0f;
        bool keepCurve = false;
        bool reverse = false;
        bool active = false;
        float progress = 0.0f;
        float countdown = 0.0f;
        float nextDelay = 0.0f;

        // Fills the label of a state (cut to fit).
        static void setLabel(State& state, const char* text);
    };

    CAnimator(float interval, CAnimationClient* client);
    ~CAnimator() override;
    CAnimator(const CAnimator&) = delete;
    CAnimator& operator=(const CAnimator&) = delete;

    // The next record for the caller to fill, or the last one added (null when none) for a null
    // object, a duration below 1 ms or a full table.
    Record* addNewCreateAnimation(CAnimationObject* object, long id, float duration, float curve, float delay,
                                  bool propertiesOff);
    // Reverses runs in progress, starts every record and registers with the toolkit timer.
    void startAllAnimations();
    // Every object jumps to its end (toEnd) or start state; the next start runs the other way.
    void setAllValues(bool toEnd);
    void onTimer(int32_t elapsedMs) override;

    // Eased progress of d (0..1) along curve e.
    static float ease(float d, float e);

    bool isRunning() const { return mRunning; }
    int getCount() const { return mCount; }
    const Record& getRecord(int index) const { return mRecords[index]; }

private:
    void apply(Record& record, const State& from, const State& to, float k);
    void finishGroup(long id);

    float mInterval;
    CAnimationClient* mClient;
    Record mRecords[kMaxRecords];
    int mCount = 0;
    float mTotalTime = 0.0f;
    bool mRunning = false;
    bool mStopped = true;
};

}   // namespace Curvex
