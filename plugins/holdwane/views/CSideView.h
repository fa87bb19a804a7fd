// The option panel beside an envelope: on/off, mode, length, loop, ping-pong and the step count.
#pragma once

#include "CView.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <string>
#include <thread>

namespace Meruv {
class COptionMenu;
}

namespace Holdwane {

class CFXHoldwane;
class CMainDisplay;

// Six elements, top to bottom: "I" (Enable) beside the mode button (Normal or Step; a click
// switches), the length button (a menu of the note lengths), "Loop", "Ping Pong", and in step mode
// a drawn dial for the step count with its label and value. The readout line shows the parameter
// under the pointer.
//
// Threads: main thread (the thread that made it), except parameterChanged from another thread
// (automation, a chunk read on a host thread), which only records that the texts are stale and
// posts a redraw; the idle tick's setDirty(true) takes the parameters' values again.
class CSideView : public Meruv::CView, public Tarsis::ParameterChangeListener
{
public:
    // Elements, which are also the indexes of their parameters.
    enum Element : int
    {
        kEnable,
        kMode,
        kLength,
        kLoop,
        kPingPong,
        kStepCount,
        kElements
    };
    static constexpr float kDragPerPixel = 0.0075f;

    // size in the main display's coordinates. The length menu (hidden) joins the main display.
    CSideView(const Meruv::CRect& size, Meruv::CFrame* frame, CFXHoldwane* effect, CMainDisplay* display,
              int envelope);
    // Stops listening to the six parameters.
    ~CSideView() override;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    void setDirty(bool flag = true) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    const char* getClassName() const override { return "CSideView"; }

    // In the main display's coordinates.
    const Meruv::CRect& getElementRect(int element) const { return mElementRects[element]; }
    Meruv::COptionMenu* getLengthMenu() const { return mLengthMenu; }
    Tarsis::ParameterProperty* getParameter(int element) const { return mParameters[element]; }
    const std::string& getLengthText() const { return mLengthText; }
    const std::string& getModeText() const { return mModeText; }
    bool isStepMode() const { return mStepMode != 0; }
    int getHoverElement() const { return mHoverElement; }

private:
    void __assign_paramters(CFXHoldwane* effect);
    // Main thread: flags and texts from the parameters' current values.
    void takeParameterValues();
    // The element under the point (the step count only in step mode), or -1.
    int elementAt(const Meruv::CPoint& where) const;
    void updateReadout();
    // A parameter set from this panel, in one edit gesture the host hears of.
    void setPlainValue(Tarsis::ParameterProperty* parameter, float value);
    bool isOwnerThread() const { return std::this_thread::get_id() == mOwnerThread; }

    Meruv::COptionMenu* mLengthMenu = nullptr;
    Meruv::CRect mElementRects[kElements];
    int mEnvelope;
    int mHoverElement = -1;
    int mPressedElement = -1;
    Tarsis::ParameterProperty* mParameters[kElements] = {};
    bool mEnabled = false;
    bool mPingPong = false;
    bool mLoop = false;
    std::string mLengthText;
    std::string mModeText;
    int mStepMode = 0;
    float mDragStartY = 0.0f;
    float mDragStartValue = 0.0f;
    std::atomic<bool> mChangePosted{false};
    std::thread::id mOwnerThread;
};

}   // namespace Holdwane
