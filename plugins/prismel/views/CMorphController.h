// The morph pad of the Prismel editor and the recorder that turns a drawn path into the morph LFO's
// cycle.
#pragma once

#include "CMorphLFO.h"
#include "CTimerObject.h"
#include "CView.h"
#include "CriticalSection.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace Meruv {
class CControl;
}

namespace Prismel {

class CFXFEQ1;

// Records the pad's drag as timed points and, when the recording stops, spreads them over the
// morph LFO's 4096-point cycle by their times. A recording stops when the record button turns off,
// 10 s after the last movement, or when the morph LFO is switched on. Main thread (mouse, timer,
// drawing); the lock keeps the point list whole between them.
class CMorphLFORecorder : public Meruv::CTimerObject
{
public:
    static constexpr int64_t kTimeoutMs = 10000;
    static constexpr int64_t kTimerMs = 25;

    struct parameter_event_t
    {
        float x;
        float y;
        uint64_t time;   // milliseconds of the toolkit's clock
    };

    explicit CMorphLFORecorder(CFXFEQ1* effect);
    ~CMorphLFORecorder() override;
    CMorphLFORecorder(const CMorphLFORecorder&) = delete;
    CMorphLFORecorder& operator=(const CMorphLFORecorder&) = delete;

    // Empties the list and starts; control (the record button) is reset when the recording ends
    // by itself.
    void start_record(Meruv::CControl* control);
    // Ends a running recording; the remembered button is reset unless it is the caller.
    void stop_record(Meruv::CControl* control);
    // Ends a running recording as its time-out does (the button is reset and told).
    void stopFromOutside();
    void onTimer(int32_t elapsedMs) override;

    // A point of the drag (pad coordinates), while recording.
    void addPoint(float x, float y);
    bool isRecording() const { return mRecording; }
    Core::Threads::CriticalSection& getLock() { return mLock; }
    const std::vector<parameter_event_t>& getPoints() const { return mPoints; }

    // The points spread over a cycle by their times: false (table untouched) with fewer than two
    // points or no time between the first and the last.
    static bool resample(const std::vector<parameter_event_t>& points, CMorphLFO::morph_point_t* table);

private:
    void releaseButton();
    void finish();

    CFXFEQ1* mEffect;
    uint64_t mLastActivity = 0;
    std::vector<parameter_event_t> mPoints;
    bool mRecording = false;
    Core::Threads::CriticalSection mLock;
    Meruv::CControl* mControl = nullptr;
};

// The XY pad: one filter per corner (1 bottom left, 2 top left, 3 top right, 4 bottom right). It
// edits "MorphPosX" and "MorphPosY" while the morph LFO is off and the mix is active, shows the
// position (and where the rotation takes it), the morph LFO's path with a trail behind its phase,
// and feeds a running recording. Redraws every 25 ms.
//
// Threads: main thread. Parameter notifications from another thread only post a redraw; the pad
// reads the parameters again on its next timer tick.
class CMorphController : public Meruv::CView,
                         public Tarsis::ParameterChangeListener,
                         public Meruv::CTimerObject
{
public:
    static constexpr double kInset = 5.0;
    static constexpr double kSnapPixels = 3.0;

    CMorphController(const Meruv::CRect& size, CFXFEQ1* effect, CMorphLFORecorder* recorder);
    ~CMorphController() override;

    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;
    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    // Shares effect, recorder and state; listens to nothing and has no timer.
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "CMorphController"; }
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    void onTimer(int32_t elapsedMs) override;

    // A pad point turned by the rotation value (0 and 1 leave it), kept inside the pad.
    static void rotate(float rotation, float& x, float& y);
    // The share of each filter at a pad point.
    static void weightsAt(float x, float y, float (&weights)[4]);

    float getX() const { return mX; }
    float getY() const { return mY; }
    bool isMixActive() const { return mMixActive; }
    int getActiveFilter() const { return mActiveFilter; }
    const Meruv::CRect& getPadArea() const { return mPad; }
    // Where a pad point is drawn, in the pad's parent coordinates.
    Meruv::CPoint toScreen(float x, float y) const;

private:
    CMorphController(const CMorphController& other);
    void readState();
    void applyParameters();
    void showCorner();
    bool isOwnerThread() const { return std::this_thread::get_id() == mOwner; }

    float mX = 0.0f;
    float mY = 0.0f;
    float mRotation = 0.0f;
    Tarsis::ParameterProperty* mPosX = nullptr;
    Tarsis::ParameterProperty* mPosY = nullptr;
    Tarsis::ParameterProperty* mRotate = nullptr;
    Tarsis::ParameterProperty* mEnable = nullptr;
    Meruv::CRect mPad;
    bool mDragging = false;
    Meruv::CPoint mLastPoint;
    CMorphLFORecorder* mRecorder;
    bool mMorphLFOOn = false;
    float mPhase = 0.0f;
    CFXFEQ1* mEffect;
    bool mMixActive = false;
    float mSavedX = 0.0f;
    float mSavedY = 0.0f;
    int mActiveFilter = 0;
    Meruv::CRect mDotRect;
    bool mListening = false;
    bool mEditing = false;   // a press began the edits of posX and posY
    std::atomic<bool> mParametersChanged{false};
    std::thread::id mOwner = std::this_thread::get_id();
};

}   // namespace Prismel
