// The scrollbar of a scroll view: position 0..1, a thumb, paging with auto-repeat, dragging, wheel.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CControl.h"
#include "CTimerObject.h"
#include "IScrollViewScrollbarDrawer.h"

namespace Meruv {

// The value (0..1) is the scroll position along the scrollbar's direction. The thumb's length
// shows the visible share of the content: the scrollbar's own length times its length over the
// content's, at least 7 pixels, and none when the content fits. Its track is the view rectangle
// inset by 2.
//
// Every change is told to the listener (the scroll view) with a change reason, readable only
// inside valueChanged: 1 paging (the content glides), 2 wheel (glides), 3 thumb drag (follows at
// once); 0 at any other time.
//
// States: idle; tracking (thumb drag, mouse-down to mouse-up); stepping (mouse-down in the track
// until mouse-up): one page at once, again after 250 ms and then every 100 ms on the toolkit timer
// while the thumb has not reached the pointer. Main thread.
class CScrollViewScrollbar : public CControl, public CTimerObject
{
public:
    enum ChangeReason : int32_t
    {
        kNoChange = 0,
        kPaging = 1,
        kWheel = 2,
        kThumbDrag = 3
    };

    static constexpr int64_t kFirstRepeatMs = 250;
    static constexpr int64_t kRepeatMs = 100;

    CScrollViewScrollbar(const CRect& size, CControlListener* listener, long tag,
                         ScrollbarDirection direction, const CRect& scrollSize);
    // Size, colours, drawer, step, direction and scroll size; the mouse state starts idle.
    CScrollViewScrollbar(const CScrollViewScrollbar& other);
    ~CScrollViewScrollbar() override;

    void draw(CDrawContext* context) override;
    bool isDirty() const override { return CView::isDirty(); }
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    using CView::onWheel;
    bool onWheel(const CPoint& where, CMouseWheelAxis axis, float distance, int64_t buttons) override;
    bool onWheel(const CPoint& where, float distance, int64_t buttons) override;
    // The track follows the rectangle, the mouseable area becomes it and the thumb is measured again.
    void setViewSize(const CRect& rect, bool invalid = true) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "CScrollViewScrollbar"; }

    virtual void setDrawer(IScrollViewScrollbarDrawer* drawer) { mDrawer = drawer; }
    // The content's size; only its width and height count.
    virtual void setScrollSize(const CRect& size);
    virtual void setStep(float step) { mStep = step; }
    // Multiplies every wheel step (1 from construction).
    void setMouseWheelAcceleration(float factor) { mMouseWheelAcceleration = factor; }
    float getMouseWheelAcceleration() const { return mMouseWheelAcceleration; }
    virtual void setFrameColor(const CColor& color) { mFrameColor = color; }
    virtual void setScrollerColor(const CColor& color) { mScrollerColor = color; }
    virtual void setBackgroundColor(const CColor& color) { mBackgroundColor = color; }
    // A paging step on the timer, then the repeat interval.
    void onTimer(int32_t elapsedMs) override;

    ScrollbarDirection getDirection() const { return mDirection; }
    const CRect& getScrollSize() const { return mScrollSize; }
    const CRect& getScrollerArea() const { return mScrollerArea; }
    double getScrollerLength() const { return mScrollerLength; }
    // The thumb's rectangle for the current value, in the parent's coordinates.
    CRect getScrollerRect() const;
    float getStep() const { return mStep; }
    CColor getFrameColor() const { return mFrameColor; }
    CColor getScrollerColor() const { return mScrollerColor; }
    CColor getBackgroundColor() const { return mBackgroundColor; }
    ChangeReason getChangeReason() const { return mChangeReason; }
    bool isTracking() const { return mTracking; }
    bool isStepping() const { return mStepping; }

private:
    void calculateScrollerLength();
    void doStepping();
    void reportChange(ChangeReason reason);
    // Along the direction: a point's coordinate, a rectangle's start and length.
    double along(const CPoint& point) const;
    double startOf(const CRect& rect) const;
    double lengthOf(const CRect& rect) const;

    ScrollbarDirection mDirection;
    CRect mScrollSize;
    CRect mScrollerArea;
    float mStep = 0.1f;
    double mScrollerLength = 0.0;
    CColor mFrameColor = kBlackCColor;
    CColor mScrollerColor = kBlueCColor;
    CColor mBackgroundColor = {255, 255, 255, 200};
    IScrollViewScrollbarDrawer* mDrawer = nullptr;
    bool mStepping = false;
    CPoint mStartPoint;
    CRect mScrollerRectAtDown;
    bool mScrollerHit = false;
    uint64_t mLastWheelTime = 0;
    float mMouseWheelAcceleration = 1.0f;
    ChangeReason mChangeReason = kNoChange;
    bool mTracking = false;
};

}   // namespace Meruv
