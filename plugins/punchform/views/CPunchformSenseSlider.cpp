// CPunchformSenseSlider: the meter's ballistics on the audio side, drawing and the handle's mouse.
#include "CPunchformSenseSlider.h"

#include "CBitmap.h"
#include "CFXPunchformEditor.h"
#include "CFrame.h"
#include "CoreVectorHelpers.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"

#include <algorithm>
#include <cmath>

namespace Meruv {

namespace {

// The bitmap's size with its top-left at the view's top-left moved by offset.
CRect placed(const CRect& view, const CBitmap* bitmap, const CPoint& offset)
{
    // A missing bitmap gives a rectangle of zero size at the offset position.
    const double width = bitmap != nullptr ? bitmap->getWidth() : 0.0;
    const double height = bitmap != nullptr ? bitmap->getHeight() : 0.0;
    return CRect(view.left + offset.x, view.top + offset.y, view.left + offset.x + width,
                 view.top + offset.y + height);
}

bool containsWithEdges(const CRect& r, const CPoint& p)
{
    // The right and bottom edges count as inside, so a point exactly on r.right is still a hit.
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

double keptWithin(double speed)
{
    // Written so that NaN, which fails the comparison, also becomes 0.
    return speed > 0.0 ? std::min(speed, 1.0) : 0.0;
}

// The low byte of int(255 x level): levels above 1 wrap as the drawing has always done; 0 when not
// positive.
unsigned char alphaOf(float level)
{
    return level > 0.0f ? static_cast<unsigned char>(int(255.0f * level) & 0xff) : 0;
}

}   // namespace

CPunchformSenseSlider::CPunchformSenseSlider(const SliderInfo& info, CFXPunchformEditor* editor)
    : CView(info.rect), mEditor(editor), mInfo(info)
{
    mLevelBarRect = placed(info.rect, info.levelBar, info.levelBarOffset);
    mLampRect = placed(info.rect, info.lamp, info.lampOffset);
    mHandleRect = placed(info.rect, info.handle, info.handleOffset);
    // The part of the handle that can be grabbed, for a sensitivity of 1; getHitRect shifts it for
    // other values. A 50 by 60 handle placed at the origin gives (8, 18, 39, 51).
    mHitBase = CRect(mHandleRect.left + 8.0, mHandleRect.top + 18.0, mHandleRect.right - 11.0,
                     mHandleRect.bottom - 9.0);
    // Greyed in place, so greyHandle must not be the same bitmap as handle, or the enabled handle
    // would turn grey as well.
    if (mInfo.greyHandle != nullptr) {
        mInfo.greyHandle->makeRectBlackWhite(
            CRect(0.0, 0.0, mInfo.greyHandle->getWidth(), mInfo.greyHandle->getHeight()), 1.0f);
    }
    setMouseEnabled(true);
    if (mInfo.property != nullptr) {
        mInfo.property->AddListener(this, true);
    }
}

CPunchformSenseSlider::~CPunchformSenseSlider()
{
    RemoveTimerObject(this);
    if (mInfo.property != nullptr) {
        mInfo.property->ForgetListener(this);
    }
}

bool CPunchformSenseSlider::attached(CView* parent)
{
    const bool done = CView::attached(parent);
    RegisterTimerObject(this, kTimerMs, true);
    return done;
}

bool CPunchformSenseSlider::removed(CView* parent)
{
    RemoveTimerObject(this);
    return CView::removed(parent);
}

void CPunchformSenseSlider::onTimer(int32_t)
{
    // copy_data never marks the view dirty, so this tick is what brings new meter levels to the
    // screen.
    setDirty(true);
}

void CPunchformSenseSlider::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mInfo.property) {
        return;
    }
    mSense.store(parameter->getCurrentValue(), std::memory_order_relaxed);
    postDirty();
}

CRect CPunchformSenseSlider::getHitRect() const
{
    CRect hit = mHitBase;
    // The scale runs backwards: sensitivity 1 puts the handle at the left end and 0 at the full
    // travel. With a travel of 335, a sensitivity of 0.25 shifts it by 251.25.
    const double shift = (1.0 - getSense()) * mInfo.handleTravel;
    hit.left += shift;
    hit.right += shift;
    return hit;
}

// Audio side

void CPunchformSenseSlider::copy_data(const float* samples, int frames)
{
    if (samples == nullptr || frames <= 0) {
        return;
    }
    const float rate = mEditor != nullptr ? mEditor->getMeterSampleRate() : 44100.0f;
    float peak = 0.0f;
    Core::BufferAbsMax_32f(samples, frames, &peak);
    // A ratio that is not finite shows nothing rather than poisoning the ballistics.
    if (!std::isfinite(peak)) {
        peak = 0.0f;
    }
    const double step = double(frames) / (double(rate) * 100.0);
    // Peaks up to kRatioFloor give 0 and kRatioFloor + kRatioSpan gives 1. There is no upper
    // limit, so d can exceed 1 and the drawing has to cap the bar.
    const float d = std::max(0.0f, peak - kRatioFloor) / kRatioSpan;

    // The audio thread must not wait for the main thread. When the lock is busy the whole block is
    // dropped, and levels, fall speeds and markers stay as they were.
    if (!mLock.tryEnter()) {
        return;
    }
    if (d > mLevel) {
        mLevel = d;
        mLevelFall = 0.0;
    } else {
        // The fall speeds up with each block that brings no new high: with a step of 0.0001 it
        // runs 0.0001, 0.0002025 and so on. The level may sink below d; the next louder block then
        // lifts it straight back.
        mLevelFall = step + 1.025 * mLevelFall;
        mLevel = float(std::max(0.0, mLevel - mLevelFall));
    }

    if (d > mMarkerLevel) {
        mMarkerLevel = d;
        mMarkerFall = 0.0;
        // Markers sit on a grid of 84 steps: d = 0.5 gives position 42, which draw places 173
        // units into the bar.
        const int position = int(84.0f * d);
        int weakest = -1;
        bool matched = false;
        for (int slot = 0; slot < kMarkers; ++slot) {
            if (mMarkers[slot].position == position) {
                mMarkers[slot].fade = 1.0f;
                matched = true;
                break;
            }
            // Markers still at full fade are not candidates, so when all of them are fresh a new
            // position is dropped. Between equally faint ones the lowest slot wins.
            if (mMarkers[slot].fade < 1.0f && (weakest < 0 || mMarkers[slot].fade < mMarkers[weakest].fade)) {
                weakest = slot;
            }
        }
        // A new position takes the faintest marker; a refreshed one leaves the others alone.
        if (!matched && weakest >= 0) {
            mMarkers[weakest].position = position;
            mMarkers[weakest].fade = 1.0f;
        }
    } else {
        // Doubling makes this level fall much faster than the bar's, so after a short dip a
        // smaller peak can already set a new marker.
        mMarkerFall = step + 2.0 * mMarkerFall;
        mMarkerLevel = float(std::max(0.0, mMarkerLevel - mMarkerFall));
        for (Marker& marker : mMarkers) {
            // Fading counts frames, not blocks: a full marker is gone after 20000 fading frames,
            // about 0.45 s at 44100 Hz. Blocks that raise the marker level do not fade anything.
            marker.fade = std::max(0.0f, marker.fade - 0.00005f * float(frames));
        }
    }

    // The threshold mirrors the handle's position: at sensitivity 0.25 the lamp lights once d
    // passes 0.75, where the handle stands on the same travel.
    if (d > 1.0f - getSense()) {
        mLampLevel = 1.0f;
        mLampFall = 0.0;
    } else {
        mLampFall = step + 1.025 * mLampFall;
        mLampLevel = float(std::max(0.0, mLampLevel - mLampFall));
    }
    mLevelFall = keptWithin(mLevelFall);
    mLampFall = keptWithin(mLampFall);
    mLock.leave();
}

// Main side

float CPunchformSenseSlider::getLevel()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    return mLevel;
}

float CPunchformSenseSlider::getLampLevel()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    return mLampLevel;
}

float CPunchformSenseSlider::getMarkerLevel()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    return mMarkerLevel;
}

CPunchformSenseSlider::Marker CPunchformSenseSlider::getMarker(int slot)
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    return slot >= 0 && slot < kMarkers ? mMarkers[slot] : Marker{};
}

void CPunchformSenseSlider::draw(CDrawContext* context)
{
    if (context == nullptr) {
        return;
    }
    float level = 0.0f;
    float lamp = 0.0f;
    Marker markers[kMarkers];
    {
        // Everything is copied first and drawn after the lock is released, which keeps the time in
        // which copy_data would have to drop a block short.
        Core::Threads::ScopedCriticalSection hold(mLock);
        level = mLevel;
        lamp = mLampLevel;
        std::copy(std::begin(mMarkers), std::end(mMarkers), std::begin(markers));
    }
    if (CBitmap* bar = mInfo.levelBar) {
        CRect lit = mLevelBarRect;
        // Even at level 0 a stub of 6 units stays lit. Level 0.5 with a travel of 335 gives 173.5,
        // and the bitmap's width is the limit for levels above 1.
        lit.right = lit.left + std::min(double(6.0f + level * mInfo.handleTravel), bar->getWidth());
        bar->drawAlphaBlend(context, lit, CPoint(0.0, 0.0), 102);
        for (const Marker& marker : markers) {
            if (marker.fade <= 0.0f) {
                continue;
            }
            const double x = 4.0 * marker.position + 5.0;
            // The column's offset is also used as the source offset, so a marker shows the bar's
            // own pixels for that place, blended over the dimmer bar.
            const CRect column(mLevelBarRect.left + x, mLevelBarRect.top, mLevelBarRect.left + x + 4.0,
                               mLevelBarRect.bottom);
            bar->drawAlphaBlend(context, column, CPoint(x, 0.0), alphaOf(marker.fade));
        }
    }
    if (mInfo.lamp != nullptr) {
        mInfo.lamp->drawAlphaBlend(context, mLampRect, CPoint(0.0, 0.0), alphaOf(lamp));
    }
    CBitmap* handle = getEnabled() ? mInfo.handle : mInfo.greyHandle;
    // mHandleRect takes its size from the normal handle, so without that bitmap the grey one is
    // not drawn either. A disabled slider without a grey handle shows none.
    if (handle != nullptr && mInfo.handle != nullptr) {
        CRect r = mHandleRect;
        const double shift = (1.0 - getSense()) * mInfo.handleTravel;
        r.left += shift;
        r.right += shift;
        handle->draw(context, r);
    }
    setDirty(false);
}

// Mouse

int64_t CPunchformSenseSlider::onMouseDown(const CPoint& where, int64_t buttons)
{
    mDragging = false;
    Tarsis::ParameterProperty* property = mInfo.property;
    if (property == nullptr) {
        return kMouseDownCaptured;
    }
    // A middle click resets to the default as one complete edit, begun and ended here, and starts
    // no drag.
    if (buttons & kMButton) {
        if (mFrame != nullptr) {
            mFrame->beginEdit(property);
        }
        property->setValueToDefault();
        if (mFrame != nullptr) {
            mFrame->performEdit(property);
            mFrame->endEdit(property);
        }
        return kMouseDownCaptured;
    }
    if (buttons & kLButton) {
        mDragging = true;
        const CRect hit = getHitRect();
        mDragStartX = float(where.x);
        // Grabbing the handle starts from the current value, so it does not jump. For a press
        // beside it at the same height, with mHitBase.left at 8 and a travel of 335, x = 182.5
        // gives 1 - 167.5 / 335 = 0.5.
        if (containsWithEdges(hit, where)) {
            mDragStartValue = getSense();
        } else if (where.y >= hit.top && where.y <= hit.bottom) {
            // A click on the track brings the handle's grip under the pointer.
            mDragStartValue = 1.0f - float((where.x - 7.0) - mHitBase.left) / mInfo.handleTravel;
        } else {
            mDragging = false;
        }
        // A press above or below the handle's band opens no edit. onMouseUp tests the same flag,
        // which keeps beginEdit and endEdit paired.
        if (mDragging && mFrame != nullptr) {
            mFrame->beginEdit(property);
        }
    }
    showReadout();
    // Applies the start value at once: the pointer has not moved yet, so a click on the track
    // takes effect without a drag.
    onMouseMoved(where, buttons);
    return kMouseDownCaptured;
}

int64_t CPunchformSenseSlider::onMouseMoved(const CPoint& where, int64_t)
{
    mHovering = containsWithEdges(getHitRect(), where);
    if (mDragging && mInfo.property != nullptr) {
        // Measured from the press, not from the previous event, so rounding does not add up over a
        // long drag. Moving left raises the value: 33.5 units with a travel of 335 add 0.1.
        const float moved = mDragStartX - float(where.x);
        const float value =
            mDragStartValue + (mInfo.handleTravel > 0.0f ? moved / mInfo.handleTravel : moved);
        mInfo.property->setValue(value);
        if (mFrame != nullptr) {
            mFrame->performEdit(mInfo.property);
        }
        setDirty(true);
    }
    showReadout();
    return kMouseDownCaptured;
}

int64_t CPunchformSenseSlider::onMouseUp(const CPoint&, int64_t)
{
    if (mDragging && mFrame != nullptr && mInfo.property != nullptr) {
        mFrame->endEdit(mInfo.property);
    }
    // Cleared before the readout is refreshed, so the text stays after the release only if the
    // pointer is still over the handle.
    mDragging = false;
    showReadout();
    return kMouseDownCaptured;
}

int64_t CPunchformSenseSlider::onMouseExited(const CPoint& where, int64_t buttons)
{
    // If a drag is going on, mDragging keeps the readout visible although the pointer has left.
    mHovering = false;
    showReadout();
    return CView::onMouseExited(where, buttons);
}

void CPunchformSenseSlider::showReadout()
{
    if (mFrame == nullptr) {
        return;
    }
    // Starts zeroed, so the frame receives an empty text when the slider is neither dragged nor
    // hovered, which replaces the previous readout.
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    if ((mDragging || mHovering) && mInfo.property != nullptr) {
        mInfo.property->getStringFromValue(getSense(), text,
                                           Tarsis::ParameterProperty::kRenderWithUnit |
                                               Tarsis::ParameterProperty::kRenderWithName);
    }
    mFrame->setDataReadOutText(text);
}

}   // namespace Meruv
