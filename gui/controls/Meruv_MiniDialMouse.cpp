// Mini knob: press (default, toggle, drag start), vertical drag with fine mode, snap and steps, release.
#include <algorithm>
#include <cmath>

#include "Meruv_MiniDial.h"
#include "ParameterProperty.h"

namespace Meruv {
namespace {

// Left or right button: the buttons that drag.
constexpr int64_t kDragButtons = kLButton | kRButton;
// Right button or shift: fine mode.
constexpr int64_t kFineButtons = kRButton | kShift;
// Closer than this to the snap point, a value counts as on it when a drag starts.
constexpr float kSnapTolerance = 1e-5f;

bool isResetClick(int64_t buttons)
{
    return buttons == kMButton || buttons == (kCommand | kLButton);
}

}   // namespace

void Meruv_MiniDial::computeDragScale(int64_t buttons)
{
    mPixelRange = mDragPixels;
    if ((buttons & kFineButtons) != 0)
        mPixelRange *= mFineFactor;
    mValuePerPixel = (mMax - mMin) / mPixelRange;
}

int64_t Meruv_MiniDial::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (!getEnabled())
        return kMouseDownCaptured;
    Tarsis::ParameterProperty* parameter = mAttachedProperty;
    if (parameter == nullptr)
        return kMouseDownNoTarget;

    mEditing = true;
    beginEdit();

    if (isResetClick(buttons)) {
        const float defaultValue = parameter->getDefaultValue_normalized();
        setValue(defaultValue);
        parameter->setValue_Normalized(defaultValue);
        performEdit();
        endEdit();
        mEditing = false;
        updateReadout();
        setDirty(true);
        return kMouseDownCaptured;
    }

    if ((buttons & kLButton) != 0 && parameter->getUnitType() == Tarsis::kUnitOnOff) {
        parameter->setValue_Normalized(parameter->getCurrentValue_normalized() >= 0.5f ? 0.0f : 1.0f);
        setValue(parameter->getCurrentValue_normalized());
        performEdit();
        endEdit();
        mEditing = false;
        setDirty(true);
        return kMouseDownTakenNoCapture;
    }

    mDragStart = where;
    mDragLast = CPoint(-1.0, -1.0);
    setValue(parameter->getCurrentValue_normalized());
    mPressValue = getValue();
    mAnchor = mPressValue;
    // With snapping, the drag starts from the value's place on the scale with the snap zone in it.
    if (mSnapOn && std::fabs(mPressValue - mSnapPoint) >= kSnapTolerance)
        mAnchor = mPressValue < mSnapPoint ? mPressValue - mSnapHalfWidth : mPressValue + mSnapHalfWidth;
    computeDragScale(0);
    mDragButtons = buttons;
    if ((buttons & kDragButtons) != 0) {
        computeDragScale(buttons);
        mDragLast = where;
    }

    onMouseMoved(where, buttons);
    if (!mSize.pointInside(where)) {
        // Not taken: no release will come to close the gesture begun above.
        endEdit();
        mEditing = false;
        return kMouseDownNoTarget;
    }
    updateReadout();
    return kMouseDownCaptured;
}

int64_t Meruv_MiniDial::onMouseMoved(const CPoint& where, int64_t buttons)
{
    const bool dragging = mEditing && (buttons & kDragButtons) != 0 && mAttachedProperty != nullptr;
    if (!dragging) {
        if (!mSize.pointInside(where))
            return kMouseDownNoTarget;
        updateReadout();
        return kMouseDownCaptured;
    }
    if (where == mDragLast)
        return kMouseDownCaptured;
    mDragLast = where;
    const float delta = float(mDragStart.y - where.y);   // upwards positive

    if (buttons != mDragButtons) {
        // Fine mode switched during the drag: rebase the anchor so the value stays where it is.
        const float oldPerPixel = mValuePerPixel;
        computeDragScale(buttons);
        mAnchor += (oldPerPixel - mValuePerPixel) * delta;
        mDragButtons = buttons;
    }

    float value = mAnchor + delta * mValuePerPixel;
    if (mSnapOn) {
        if (value >= mSnapPoint - mSnapHalfWidth && value <= mSnapPoint + mSnapHalfWidth)
            value = mSnapPoint;
        else if (value < mSnapPoint - mSnapHalfWidth)
            value += mSnapHalfWidth;
        else
            value -= mSnapHalfWidth;
    }
    const float previous = getValue();
    setValue(std::clamp(value, 0.0f, 1.0f));
    bounceValue();
    if (getValue() != previous) {
        if (mStepped && mSteps > 0)
            setValue(std::floor(getValue() * float(mSteps) + 0.5f) / float(mSteps));
        mAttachedProperty->setValue_Normalized(getValue());
    }
    performEdit();
    updateReadout();
    setDirty(true);
    doIdleStuff();
    return kMouseDownCaptured;
}

int64_t Meruv_MiniDial::onMouseUp(const CPoint&, int64_t)
{
    // Only a press that began a gesture ends one: a reset click closed its own already.
    if (getEnabled() && mEditing) {
        endEdit();
        mEditing = false;
    }
    return kMouseDownCaptured;
}

}   // namespace Meruv
