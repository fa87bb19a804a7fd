// The value box's editing: the platform text field, keys, the default click and the vertical drag.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "CFrame.h"
#include "CViewHold.h"
#include "IOSTextEdit.h"
#include "Meruv_TextEdit.h"
#include "ParameterProperty.h"

namespace Meruv {
namespace {

// Two ways of changing the value meet here. Double click and takeFocus open one platform text
// field, whose text is applied only when looseFocus closes it; mCommit tells a committed text from
// a cancelled one. A press on a draggable box begins an edit gesture, onMouseMoved turns the
// vertical distance from the press point into a value, and onMouseUp ends the gesture. mPressed
// tells a drag from plain hovering.
constexpr int64_t kDragButtons = kLButton | kRButton;
constexpr int64_t kFineButtons = kRButton | kShift;
// An integer index drag lands on a step when it is this close to it.
constexpr double kStepTolerance = 0.02;

}   // namespace

void Meruv_TextEdit::setFrameCursor(CCursorType type)
{
    if (mFrame != nullptr)
        mFrame->setCursor(type);
}

void Meruv_TextEdit::openTextField()
{
    if (mPlatformTextEdit != nullptr || mFrame == nullptr)
        return;
    mCommit = false;
    mPlatformTextEdit = mFrame->createOSTextEdit(this, this);
}

void Meruv_TextEdit::takeFocus()
{
    prepareText();
    openTextField();
}

void Meruv_TextEdit::looseFocus()
{
    closeTextField();
}

void Meruv_TextEdit::closeTextField()
{
    if (mPlatformTextEdit == nullptr)
        return;
    // The listener may release the box while it is told. A box being destroyed (no reference
    // left) still hands a committed text to its parameter, but tells no listener about itself.
    const bool destroying = getNbReference() <= 0;
    // With the count at 0, a remember and forget pair would take it to 1 and back, and that forget
    // would delete the box a second time, so a box being destroyed is not held.
    CObjectHold hold(destroying ? nullptr : this);
    IOSTextEdit* field = mPlatformTextEdit;
    // Cleared before the text is applied: a listener or parameter callback that takes the focus
    // away comes back into this method and returns at once, so the text is applied and the field
    // deleted only once.
    mPlatformTextEdit = nullptr;
    const char* typed = field->getText();
    const std::string text = typed != nullptr ? typed : "";
    if (text != mText) {
        Tarsis::ParameterProperty* parameter = mAttachedProperty;
        // The box already is (or just was) the focus view: start the host gesture only.
        if (mFrame != nullptr && parameter != nullptr)
            mFrame->beginEdit(parameter);
        if (mCommit) {
            if (parameter != nullptr)
                parameter->setValue(text.c_str());
            else
                setText(text.c_str());
            performEdit(parameter);
            if (mListener != nullptr && !destroying)
                mListener->valueChanged(this);
        }
        if (mFrame != nullptr)
            mFrame->setDirty(true);
        endEdit(parameter);
    }
    mCommit = false;
    delete field;
}

int64_t Meruv_TextEdit::onKeyDown(MeruvKeyCode& keyCode)
{
    return mPlatformTextEdit != nullptr ? mPlatformTextEdit->onKeyDown(keyCode) : -1;
}

int64_t Meruv_TextEdit::onKeyUp(MeruvKeyCode& keyCode)
{
    return mPlatformTextEdit != nullptr ? mPlatformTextEdit->onKeyUp(keyCode) : -1;
}

int64_t Meruv_TextEdit::onMouseDown(const CPoint& where, int64_t buttons)
{
    // Tested before mDraggable, so a box that cannot be dragged can still be typed into.
    if ((buttons & kLButton) != 0 && (buttons & kDoubleClick) != 0) {
        prepareText();
        if (mFrame != nullptr)
            mFrame->setFocusView(this);
        // If setFocusView has already opened the field through takeFocus, this call finds it and
        // does nothing.
        openTextField();
        return kMouseDownTakenNoCapture;
    }
    if (!mDraggable)
        return kMouseDownNoTarget;

    mPressed = true;
    beginEdit();
    // Exact comparisons: a command-click with shift held as well is not a reset and goes on to the
    // drag below.
    if (buttons == kMButton || buttons == (kCommand | kLButton)) {
        Tarsis::ParameterProperty* parameter = mAttachedProperty;
        mValue = getDefaultValue();
        if (parameter != nullptr)
            parameter->setValue_Normalized(float(mValue));
        performEdit(parameter);
        // The press is not captured, so the gesture has to end here instead of in onMouseUp.
        endEdit();
        setDirty(true);
        mPressed = false;
        return kMouseDownTakenNoCapture;
    }

    mFirstPoint = where;
    mLastPoint = CPoint(-1.0, -1.0);
    mDragOldValue = mOldValue;
    mFineMode = false;
    mStartValue =
        mAttachedProperty != nullptr ? mAttachedProperty->getCurrentValue_normalized() : float(mValue);
    // A range of 0 or less falls back to 200 pixels, which keeps the divisions by mCurrentRange
    // valid.
    mCurrentRange = mRange > 0.0f ? mRange : kDragRange;
    mValuePerPixel = (mMax - mMin) / mCurrentRange;
    mDragButtons = buttons;
    if ((buttons & kDragButtons) != 0) {
        if ((buttons & kFineButtons) != 0) {
            mCurrentRange *= mZoomFactor;
            mValuePerPixel = (mMax - mMin) / mCurrentRange;
            mFineMode = true;
        }
        // The onMouseMoved call below then sees an unchanged y and answers captured without
        // touching the value, so a press alone changes nothing.
        mLastPoint = where;
    }
    const int64_t result = onMouseMoved(where, buttons);
    if (result != kMouseDownCaptured) {
        // No button that drags: nothing routes the release here, so the gesture ends now.
        endEdit();
        mPressed = false;
    }
    return result;
}

int64_t Meruv_TextEdit::onMouseMoved(const CPoint& where, int64_t buttons)
{
    if (!mPressed || !mDraggable || (buttons & kDragButtons) == 0) {
        updateReadout();
        if (mDraggable)
            setFrameCursor(kCursorVSize);
        return kMouseDownNoTarget;
    }
    setFrameCursor(kCursorVSize);
    if (where.y == mLastPoint.y)
        return kMouseDownCaptured;
    mLastPoint = where;
    // y grows downwards, so dragging up gives a positive delta and raises the value.
    const float delta = float(mFirstPoint.y - where.y);
    if (buttons != mDragButtons) {
        // Fine mode switched during the drag: the rate changes, the value does not jump.
        mCurrentRange = mRange > 0.0f ? mRange : kDragRange;
        if ((buttons & kFineButtons) != 0)
            mCurrentRange *= mZoomFactor;
        const float valuePerPixel = (mMax - mMin) / mCurrentRange;
        // Example with mMin 0 and mMax 1: 40 pixels up from 0.3 at 0.005 per pixel is 0.5. Going
        // fine (0.0005) moves the start to 0.3 + 0.0045 * 40 = 0.48, and 0.48 + 40 * 0.0005 is 0.5
        // again.
        mStartValue += (mValuePerPixel - valuePerPixel) * delta;
        mValuePerPixel = valuePerPixel;
        mDragButtons = buttons;
    }
    mValue = std::clamp(double(mStartValue) + double(delta) * double(mValuePerPixel), 0.0, 1.0);
    bounceValue();

    Tarsis::ParameterProperty* parameter = mAttachedProperty;
    if (mValue != double(mOldValue) && parameter != nullptr) {
        if (parameter->getUnitType() == Tarsis::kUnitInteger) {
            const double count =
                std::trunc(std::fabs(double(parameter->getMin())) + std::fabs(double(parameter->getMax())));
            if (count > 0.0) {
                const double x = mValue * count;
                // Cuts to a step instead of rounding. With minimum -2 and maximum 2 the count is
                // 4: 0.6 gives x = 2.4 and step 2, so mValue becomes 0.5 and the parameter 0. The
                // tolerance lets 2.99 count as 3.
                const double step = std::trunc(x >= 0.0 ? x + kStepTolerance : x - kStepTolerance);
                mValue = step / count;
                parameter->setValue(float(double(parameter->getMin()) + step));
            }
        } else {
            parameter->setValue_Normalized(float(mValue));
        }
        performEdit(parameter);
    }
    setDirty(true);
    updateReadout();
    doIdleStuff();
    return kMouseDownCaptured;
}

int64_t Meruv_TextEdit::onMouseUp(const CPoint&, int64_t)
{
    // A reset click, or a press without a dragging button, has already ended its gesture and
    // cleared mPressed; the test keeps endEdit from running twice.
    if (mPressed)
        endEdit();
    if (mDraggable)
        setFrameCursor(kCursorDefault);
    mPressed = false;
    return kMouseDownCaptured;
}

int64_t Meruv_TextEdit::onMouseExited(const CPoint& where, int64_t buttons)
{
    if (mDraggable)
        setFrameCursor(kCursorDefault);
    return CTextEdit::onMouseExited(where, buttons);
}

}   // namespace Meruv
