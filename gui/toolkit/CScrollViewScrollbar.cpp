// The scroll view's scrollbar: thumb geometry, drawing, paging, thumb drag and wheel.
#include "CScrollViewScrollbar.h"

#include <algorithm>
#include <cstring>

#include "CDrawContext.h"
#include "CFrame.h"
#include "IFrame.h"

namespace Meruv {
namespace {

constexpr double kMinimumScrollerLength = 7.0;

// Gives the track in which the thumb travels, two units inside the scrollbar on each side.
CRect insetByTwo(const CRect& rect)
{
    return CRect(rect.left + 2.0, rect.top + 2.0, rect.right - 2.0, rect.bottom - 2.0);
}

}   // namespace

CScrollViewScrollbar::CScrollViewScrollbar(const CRect& size, CControlListener* listener, long tag,
                                           ScrollbarDirection direction, const CRect& scrollSize)
    : CControl(size, listener, tag, nullptr), mDirection(direction), mScrollSize(scrollSize),
      mScrollerArea(insetByTwo(size))
{
    // A starting value; onWheel replaces it with one that depends on the content's extent whenever
    // that extent is above zero.
    mWheelInc = 0.05f;
    calculateScrollerLength();
}

// The state of a drag, of paging and of the wheel timing is not copied, and no timer is registered
// for the copy.
CScrollViewScrollbar::CScrollViewScrollbar(const CScrollViewScrollbar& other)
    : CControl(other), CTimerObject(other), mDirection(other.mDirection), mScrollSize(other.mScrollSize),
      mScrollerArea(other.mScrollerArea), mStep(other.mStep), mScrollerLength(other.mScrollerLength),
      mFrameColor(other.mFrameColor), mScrollerColor(other.mScrollerColor),
      mBackgroundColor(other.mBackgroundColor), mDrawer(other.mDrawer),
      mMouseWheelAcceleration(other.mMouseWheelAcceleration)
{}

CScrollViewScrollbar::~CScrollViewScrollbar()
{
    // Without this a timer still registered from paging could call an object that no longer
    // exists.
    RemoveTimerObject(this);
}

// Together with startOf and lengthOf this picks the coordinate that matters for the direction, so
// paging and dragging are written once for both.
double CScrollViewScrollbar::along(const CPoint& point) const
{
    return mDirection == kHorizontalScrollbar ? point.x : point.y;
}

double CScrollViewScrollbar::startOf(const CRect& rect) const
{
    return mDirection == kHorizontalScrollbar ? rect.left : rect.top;
}

double CScrollViewScrollbar::lengthOf(const CRect& rect) const
{
    return mDirection == kHorizontalScrollbar ? rect.width() : rect.height();
}

void CScrollViewScrollbar::calculateScrollerLength()
{
    const double own = lengthOf(mSize);
    const double content = lengthOf(mScrollSize);
    double length = 0.0;
    // Content that fits (or has no length) gives no thumb.
    if (content > 0.0 && own / content < 1.0) {
        // The thumb takes the share of the scrollbar that the scrollbar takes of the content: 200
        // over 500 gives 200 * 0.4 = 80, and 100 over 5000 gives 2, raised to 7. A length of 0
        // tells draw and onMouseDown that there is no thumb.
        length = own * (own / content);
        if (length < kMinimumScrollerLength)
            length = kMinimumScrollerLength;
    }
    if (length != mScrollerLength) {
        mScrollerLength = length;
        setDirty(true);
    }
}

CRect CScrollViewScrollbar::getScrollerRect() const
{
    // The value is spread over the track less the thumb. In a scrollbar from 0 to 200 the track is
    // 196 long, so a thumb of 80 can travel 116, and at 0.5 it starts at 2 + 58 = 60.
    const double offset = (lengthOf(mScrollerArea) - mScrollerLength) * getValue();
    CRect thumb = mScrollerArea;
    if (mDirection == kHorizontalScrollbar) {
        thumb.left = mScrollerArea.left + offset;
        thumb.right = thumb.left + mScrollerLength;
    } else {
        thumb.top = mScrollerArea.top + offset;
        thumb.bottom = thumb.top + mScrollerLength;
    }
    return thumb;
}

void CScrollViewScrollbar::setScrollSize(const CRect& size)
{
    mScrollSize = CRect(0.0, 0.0, size.width(), size.height());
    calculateScrollerLength();
    setDirty(true);
}

void CScrollViewScrollbar::setViewSize(const CRect& rect, bool invalid)
{
    mScrollerArea = insetByTwo(rect);
    // The base has to store the new size first, because calculateScrollerLength reads mSize.
    CControl::setViewSize(rect, invalid);
    setMouseableArea(rect);
    calculateScrollerLength();
}

void CScrollViewScrollbar::draw(CDrawContext* context)
{
    if (mDrawer != nullptr) {
        mDrawer->drawScrollbarBackground(context, mSize, mDirection, this);
    } else {
        context->setLineWidth(1.0);
        context->setFillColor(mBackgroundColor);
        context->setFrameColor(mFrameColor);
        context->drawRect(mSize, kDrawFilledAndStroked);
    }
    if (mScrollerLength > 0.0) {
        const CRect thumb = getScrollerRect();
        if (mDrawer != nullptr) {
            mDrawer->drawScrollbarScroller(context, thumb, mDirection, this);
        } else {
            context->setLineWidth(1.0);
            context->setFillColor(mScrollerColor);
            context->setFrameColor(mFrameColor);
            context->drawRect(thumb, kDrawFilledAndStroked);
        }
    }
    setDirty(false);
}

void CScrollViewScrollbar::reportChange(ChangeReason reason)
{
    // The reason is valid only during the listener's call; valueChanged of the scroll view reads
    // it there to choose between jumping and gliding.
    mChangeReason = reason;
    if (mListener != nullptr)
        mListener->valueChanged(this);
    mChangeReason = kNoChange;
}

void CScrollViewScrollbar::doStepping()
{
    const CRect thumb = getScrollerRect();
    // On the timer the pages stop once the thumb has reached the pointer (or the pointer lies
    // outside the scrollbar).
    if (mStepping && (!mSize.pointInside(mStartPoint) || thumb.pointInside(mStartPoint)))
        return;
    const double trackLength = lengthOf(mScrollerArea);
    if (trackLength <= 0.0)
        return;
    // One page is the thumb's share of the track: 80 of 196 is about 0.41, so paging from 0 goes
    // to 0.41, 0.82 and then 1.
    const float page = float(mScrollerLength / trackLength);
    const float before = getValue();
    float value = along(mStartPoint) < startOf(thumb) ? before - page : before + page;
    value = std::clamp(value, 0.0f, 1.0f);
    if (value != before) {
        setValue(value);
        reportChange(kPaging);
        setDirty(true);
    }
}

int64_t CScrollViewScrollbar::onMouseDown(const CPoint& where, int64_t buttons)
{
    // The button state must equal kLButton exactly, while onMouseMoved only tests for that bit.
    // Without a thumb there is nothing to drag or page.
    if (buttons != kLButton || mScrollerLength <= 0.0)
        return kMouseDownTakenNoCapture;
    mStartPoint = where;
    mScrollerRectAtDown = getScrollerRect();
    if (mScrollerRectAtDown.pointInside(where)) {
        mScrollerHit = true;
        mTracking = true;
        return kMouseDownCaptured;
    }
    if (mScrollerArea.pointInside(where)) {
        // The first page runs before mStepping is set, so it is not held back by the check meant
        // for the timer.
        doStepping();
        mStepping = true;
        RegisterTimerObject(this, kFirstRepeatMs);
        return kMouseDownCaptured;
    }
    return kMouseDownTakenNoCapture;
}

void CScrollViewScrollbar::onTimer(int32_t)
{
    doStepping();
    // Registers again even when doStepping had nothing to do; onMouseUp ends the repetition.
    RegisterTimerObject(this, kRepeatMs);
}

int64_t CScrollViewScrollbar::onMouseMoved(const CPoint& where, int64_t buttons)
{
    if (mTracking && (buttons & kLButton) != 0) {
        const double travel = lengthOf(mScrollerArea) - mScrollerLength;
        // A thumb as long as its track cannot move (and must not divide by zero).
        if (travel > 0.0) {
            // The distance between the press and the thumb's start is kept, so the thumb does not
            // jump under the pointer. With a track starting at 2, a travel of 116 and a thumb that
            // started at 60 and was pressed at 70, moving to 99 gives (99 - 10 - 2) / 116 = 0.75.
            const double grip = along(mStartPoint) - startOf(mScrollerRectAtDown);
            const float value =
                std::clamp(float((along(where) - grip - startOf(mScrollerArea)) / travel), 0.0f, 1.0f);
            if (value != getValue()) {
                setValue(value);
                reportChange(kThumbDrag);
            }
        }
        setDirty(true);
    }
    return 1;
}

int64_t CScrollViewScrollbar::onMouseUp(const CPoint&, int64_t)
{
    mTracking = false;
    mStepping = false;
    mScrollerHit = false;
    // Done after a thumb drag as well, although only paging registers the timer.
    RemoveTimerObject(this);
    setDirty(true);
    return 1;
}

bool CScrollViewScrollbar::onWheel(const CPoint& where, float distance, int64_t buttons)
{
    return onWheel(where, kMouseWheelAxisY, distance, buttons);
}

bool CScrollViewScrollbar::onWheel(const CPoint&, CMouseWheelAxis axis, float distance, int64_t buttons)
{
    if (!getMouseEnabled())
        return false;
    // Back-to-back events scroll up to about 15 times as far as events 100 ms or more apart.
    const uint64_t now = mFrame != nullptr ? mFrame->getTicks() : IFrame::getTicks();
    // The first event, and one whose time lies before the last, count as 100 ms apart and get no
    // acceleration.
    const uint64_t elapsed = mLastWheelTime == 0 || now < mLastWheelTime ? 100 : now - mLastWheelTime;
    // 0 stands for no earlier event, so a real time of 0 is stored as 1.
    mLastWheelTime = now == 0 ? 1 : now;
    const double t = double(100 - std::min<uint64_t>(100, elapsed)) / 100.0;
    // Gives 14 at 100 ms or more, 164 at 50 ms and 214 at 0 ms. Divided by the extent, a slow step
    // of distance 1 over 1400 of content changes the value by 0.01.
    const double acceleration = 3.0 * t / (2.0 * t + 1.0) * 200.0 + 14.0;
    const double extent = std::max(mScrollSize.width(), mScrollSize.height());
    if (extent > 0.0)
        setWheelInc(float(acceleration / extent));

    if (mDirection == kHorizontalScrollbar && axis == kMouseWheelAxisY)
        distance = -distance;
    float step = (buttons & kShift) != 0 ? distance * 0.1f * getWheelInc() : distance * getWheelInc();
    step *= mMouseWheelAcceleration;
    setValue(getValue() - step);
    // Has to run before reportChange, since the listener reads the value during that call.
    bounceValue();
    reportChange(kWheel);
    setDirty(true);
    return true;
}

bool CScrollViewScrollbar::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CScrollViewScrollbar") == 0 || CControl::isTypeOf(name));
}

CView* CScrollViewScrollbar::newCopy() const
{
    return new CScrollViewScrollbar(*this);
}

}   // namespace Meruv
