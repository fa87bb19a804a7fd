// The Punchform's sensitivity slider with its live meter of the band's transient ratio.
#pragma once

#include "CTimerObject.h"
#include "CView.h"
#include "CriticalSection.h"
#include "ParameterChangeListener.h"

namespace Meruv {

class CBitmap;
class CFXPunchformEditor;

// A handle over an LED bar. The bar shows the band's transient ratio (0.35 to 1 over the bar, lit
// faintly and falling faster and faster), peak markers that fade out, and a lamp that lights when a
// block's ratio reaches the trigger threshold. The handle marks that threshold: far left for Sense
// 1, travel pixels further right for Sense 0. The handle is dragged; a click on the track jumps it
// there; a middle click restores the default.
//
// Threads: copy_data runs on the audio thread and updates the meter under the view's lock, taken
// only when free (a busy lock skips the block); draw waits for the lock, which the audio side holds
// for a few operations only. Everything else on the main thread; a Sense change notified on another
// thread only stores the value and posts a redraw. A 10 ms timer redraws the meter while the view
// is in a window.
class CPunchformSenseSlider : public CView, public Tarsis::ParameterChangeListener, public CTimerObject
{
public:
    static constexpr int kMarkers = 10;
    static constexpr int kTimerMs = 10;
    static constexpr float kRatioFloor = 0.35000002f;
    static constexpr float kRatioSpan = 0.65f;

    struct SliderInfo
    {
        CRect rect;
        CPoint levelBarOffset;
        CPoint lampOffset;
        CPoint handleOffset;
        float handleTravel = 0.0f;
        Tarsis::ParameterProperty* property = nullptr;
        CBitmap* levelBar = nullptr;
        CBitmap* handle = nullptr;
        CBitmap* greyHandle = nullptr;   // greyed here, whole image
        CBitmap* lamp = nullptr;
    };

    struct Marker
    {
        int position = 0;
        float fade = 0.0f;
    };

    CPunchformSenseSlider(const SliderInfo& info, CFXPunchformEditor* editor);
    ~CPunchformSenseSlider() override;
    CPunchformSenseSlider(const CPunchformSenseSlider&) = delete;
    CPunchformSenseSlider& operator=(const CPunchformSenseSlider&) = delete;

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    void onTimer(int32_t elapsedMs) override;

    // Audio thread: one block of the band's transient ratio.
    void copy_data(const float* samples, int frames);

    // Main thread, read under the lock.
    float getLevel();
    float getLampLevel();
    float getMarkerLevel();
    Marker getMarker(int slot);
    float getSense() const { return mSense.load(std::memory_order_relaxed); }
    // Where the handle takes presses for the current Sense.
    CRect getHitRect() const;
    const CRect& getHandleRect() const { return mHandleRect; }
    const CRect& getLevelBarRect() const { return mLevelBarRect; }
    const CRect& getLampRect() const { return mLampRect; }
    bool isDragging() const { return mDragging; }

private:
    void showReadout();

    CFXPunchformEditor* mEditor;
    Core::Threads::CriticalSection mLock;
    SliderInfo mInfo;
    CRect mLevelBarRect;
    CRect mLampRect;
    CRect mHandleRect;
    CRect mHitBase;
    std::atomic<float> mSense{1.0f};

    // Under the lock.
    float mLevel = 0.0f;
    float mLampLevel = 1.0f;
    float mMarkerLevel = 0.0f;
    double mLevelFall = 0.0;
    double mLampFall = 0.0;
    double mMarkerFall = 0.0;
    Marker mMarkers[kMarkers];

    bool mDragging = false;
    bool mHovering = false;
    float mDragStartX = 0.0f;
    float mDragStartValue = 0.0f;
};

}   // namespace Meruv
