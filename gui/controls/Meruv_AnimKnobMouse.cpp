// The editors' rotary control: vertical drag with fine mode, snapping and steps, hit area and wheel.
#include <algorithm>
#include <cmath>

#include "CFrame.h"
#include "Meruv_AnimKnob.h"
#include "ParameterProperty.h"

namespace Meruv {

namespace {

// Left or right button: the buttons that drag.
constexpr int64_t kDragButtons = kLButton | kRButton;
// Right button or shift: fine mode.
constexpr int64_t kFineButtons = kRButton | kShift;
// Closer than this to the snap point, a value counts as on it when a drag starts.
constexpr float kSnapTolerance = 1e-5f;

}   // namespace

void Meruv_AnimKnob::computeDragScale(int64_t buttons)
{
    mCurrentRange = mPixelRange == 0.0f ? kDefaultRange : mPixelRange;
    if ((buttons & kFineButtons) != 0)
        mCurrentRange *= mZoomFactor;
    // A zero or negative zoom factor would leave no usable scale; drag at the plain range then.
    if (!(mCurrentRange > 0.0f))
        mCurrentRange = kDefaultRange;
    mValuePerPixel = (mMax - mMin) / mCurrentRange;
}

int64_t Meruv_AnimKnob::onMouseDown(const CPoint& where, int64_t buttons)
{
    mDragging = true;
    if (checkDefaultValue(long(buttons))) {
        mShownValue = float(mValue);
        mDragging = false;
        updateReadout();
        setDirty(true);
        return kMouseDownTakenNoCapture;
    }

    beginEdit();
    mDragFirstPoint = where;
    mDragLastPoint = CPoint(-1.0, -1.0);
    mDragOldValue = mOldValue;
    mFineMode = false;

    // With snapping, the drag starts from the value's place on the stretched scale that has the
    // dead zone in it, so the first pixel does not jump.
    const float value = float(mValue);
    if (mUseSnap && std::fabs(value - mSnapPoint) >= kSnapTolerance)
        mDragStartValue = value < mSnapPoint ? value - mSnapSize : value + mSnapSize;
    else
        mDragStartValue = value;

    computeDragScale(0);
    mDragButtons = buttons;
    if ((buttons & kDragButtons) != 0) {
        if ((buttons & kFineButtons) != 0) {
            computeDragScale(buttons);
            mFineMode = true;
        }
        mDragLastPoint = where;
    }
    return onMouseMoved(where, buttons);
}

int64_t Meruv_AnimKnob::onMouseMoved(const CPoint& where, int64_t buttons)
{
    if (!mDragging || (buttons & kDragButtons) == 0) {
        if (hitTest(where, buttons)) {
            updateReadout();
            return kMouseDownCaptured;
        }
        return kMouseDownNoTarget;
    }
    if (where == mDragLastPoint)
        return kMouseDownCaptured;
    mDragLastPoint = where;
    const double delta = getMouseMoveDelta(mDragFirstPoint, where);

    if (buttons != mDragButtons) {
        // Fine mode switched during the drag: rebase the start so the value stays where it is.
        const float oldPerPixel = mValuePerPixel;
        computeDragScale(buttons);
        mDragStartValue += float((oldPerPixel - mValuePerPixel) * delta);
        mDragButtons = buttons;
    }

    float value = mDragStartValue + float(delta) * mValuePerPixel;
    if (mUseSnap) {
        if (value >= mSnapPoint - mSnapSize && value <= mSnapPoint + mSnapSize)
            value = mSnapPoint;
        else if (value < mSnapPoint - mSnapSize)
            value += mSnapSize;
        else
            value -= mSnapSize;
    }
    mValue = std::clamp(value, 0.0f, 1.0f);
    bounceValue();

    if (mValue != double(mOldValue)) {
        if (isStepping()) {
            const double index = std::floor(mValue * double(mNumSteps - 1) + 0.5);
            mValue = index / double(mNumSteps - 1);
            mShownValue = float(mValue);
            if (mAttachedProperty != nullptr)
                mAttachedProperty->setValue(mAttachedProperty->getMin() + float(index));
        } else {
            mShownValue = float(mValue);
            if (mAttachedProperty != nullptr)
                mAttachedProperty->setValue_Normalized(float(mValue));
        }
        performEdit();
        if (mListener != nullptr)
            mListener->valueChanged(this);
    }
    updateReadout();
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t Meruv_AnimKnob::onMouseUp(const CPoint& where, int64_t buttons)
{
    if (mReturnToDefault && mAttachedProperty != nullptr) {
        mAttachedProperty->setValueToDefault();
        performEdit(mAttachedProperty);
    }
    endEdit();
    // The release carries the button that went up; none is held any more, so the readout of a
    // knob released outside it is cleared.
    if (!mSize.pointInside(where))
        onMouseExited(where, buttons & ~int64_t(kLButton | kMButton | kRButton));
    mDragging = false;
    return kMouseDownCaptured;
}

bool Meruv_AnimKnob::hitTest(const CPoint& where, int64_t buttons)
{
    if (!CAnimKnob::hitTest(where, buttons))
        return false;
    if (!mCircular)
        return true;
    const double centerX = std::trunc(mSize.left + mSize.width() / 2.0);
    const double centerY = std::trunc(mSize.top + mSize.height() / 2.0);
    return std::hypot(where.x - centerX, where.y - centerY) <= double(mHitRadius);
}

bool Meruv_AnimKnob::onWheel(const CPoint& where, float distance, int64_t buttons)
{
    if (!getMouseEnabled() || !hitTest(where, buttons) || !getEnabled())
        return false;
    float step = distance * mWheelInc;
    if ((buttons & kShift) != 0)
        step *= 0.1f;
    mValue += step;
    bounceValue();
    mShownValue = float(mValue);
    beginEdit();
    if (mAttachedProperty != nullptr)
        mAttachedProperty->setValue_Normalized(float(mValue));
    performEdit();
    if (mListener != nullptr)
        mListener->valueChanged(this);
    endEdit();
    updateReadout();
    setDirty(true);
    return true;
}

}   // namespace Meruv
