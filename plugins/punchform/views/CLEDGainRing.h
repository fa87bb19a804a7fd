// The Punchform's gain ring: a ring of LEDs around a boost knob showing the band's gain activity.
#pragma once

#include "CTimerObject.h"
#include "CView.h"
#include "CriticalSection.h"
#include "ParameterChangeListener.h"

#include <atomic>

namespace Meruv {

class CBitmap;
class CFXPunchformEditor;

// One frame of a ring filmstrip: the centre frame for no gain change, towards the last frame for a
// rise and the first for a cut, by the envelope level x the boost. The attack ring jumps up at once
// and falls faster and faster; the sustain ring drops at once and rises faster and faster, never
// above the block's largest value. Disabled, it draws a greyed copy of the filmstrip.
//
// Threads: copy_data runs on the audio thread and updates the level under the view's lock, taken
// only when free (a busy lock skips the block); draw only tries the lock too and shows the frame it
// showed last when the lock is busy. A boost change notified on another thread only stores the
// value and posts a redraw. A 10 ms timer redraws the ring while the view is in a window.
class CLEDGainRing : public CView, public CTimerObject, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kTimerMs = 10;

    // greyRing (may be null) is greyed here, whole image.
    CLEDGainRing(const CRect& size, CFXPunchformEditor* editor, CBitmap* ring, CBitmap* greyRing, int frames,
                 Tarsis::ParameterProperty* boost);
    ~CLEDGainRing() override;
    CLEDGainRing(const CLEDGainRing&) = delete;
    CLEDGainRing& operator=(const CLEDGainRing&) = delete;

    void draw(CDrawContext* context) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    void onTimer(int32_t elapsedMs) override;

    // Audio thread: one block of the band's attack (or sustain) envelope.
    void copy_data(const float* samples, int frames);

    void setSustainBallistics(bool sustain) { mSustainBallistics = sustain; }
    bool hasSustainBallistics() const { return mSustainBallistics; }
    // Main thread: the level (read under the lock) and the frame it gives.
    float getLevel();
    int getFrame();
    int getFrameCount() const { return mFrames; }

private:
    int frameFor(float level) const;

    CFXPunchformEditor* mEditor;
    Core::Threads::CriticalSection mLock;
    Tarsis::ParameterProperty* mBoost;
    std::atomic<float> mBoostValue{1.0f};
    CBitmap* mRing;
    CBitmap* mGreyRing;
    int mFrames;
    int mCentreFrame;
    double mFrameHeight;
    int mShownFrame;

    // Under the lock.
    float mLevel = 0.0f;
    double mSpeed = 0.0;
    bool mSustainBallistics = false;
};

}   // namespace Meruv
