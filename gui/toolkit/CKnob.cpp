// Rotary knob: value-to-angle mapping, mouse drags, wheel, arrow keys and the drawn handle.
#include "CKnob.h"

#include <cmath>
#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"

namespace Meruv {
namespace {

// Turns the value into a handle position on the knob's arc, and pointer positions, wheel steps and
// arrow keys back into a value. One linear map, kept in mACoef and mBCoef, links both directions:
// valueToPoint inverts it to place the handle, and valueFromPoint applies its slope to the
// pointer's angle. A drag runs from onMouseDown, which opens the edit and records the anchors,
// through onMouseMoved, which writes mValue and tells the listener, to onMouseUp, which closes the
// edit. Wheel and keys change mValue in one step and leave the edit gesture to reportStep.
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kLinearDragPixels = 200.0f;

}   // namespace

CKnob::CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
             const CPoint& offset)
    : CControl(size, listener, tag, background), mOffset(offset)
{
    mRadius = float(size.right - size.left) / 2.0f;
    // Set before setStartAngle, because computeCoefficients divides by mRangeAngle and the member
    // starts at 0.
    mRangeAngle = -1.5f * kPi;   // clockwise over three quarters of a turn
    setStartAngle(1.25f * kPi);
    setRangeAngle(-1.5f * kPi);
    setWantsFocus(true);
}

// The finished coefficients are copied, so nothing is recomputed. The drag points mFirstPoint and
// mLastPoint keep their defaults until onMouseDown sets them.
CKnob::CKnob(const CKnob& other)
    : CControl(other), mOffset(other.mOffset), mColorHandle(other.mColorHandle),
      mColorShadowHandle(other.mColorShadowHandle), mHandleBitmap(other.mHandleBitmap), mInset(other.mInset),
      mStartAngle(other.mStartAngle), mRangeAngle(other.mRangeAngle), mHalfAngle(other.mHalfAngle),
      mACoef(other.mACoef), mBCoef(other.mBCoef), mRadius(other.mRadius), mZoomFactor(other.mZoomFactor),
      mStartValue(other.mStartValue), mEntryValue(other.mEntryValue), mRange(other.mRange),
      mCoef(other.mCoef), mOldButton(other.mOldButton), mModeLinear(other.mModeLinear)
{
    // The copy shares the handle bitmap and needs a reference of its own, since each knob's
    // destructor gives one back.
    if (mHandleBitmap != nullptr)
        mHandleBitmap->remember();
}

CKnob::~CKnob()
{
    if (mHandleBitmap != nullptr)
        mHandleBitmap->forget();
}

bool CKnob::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CKnob") == 0 || CControl::isTypeOf(name));
}

CView* CKnob::newCopy() const
{
    return new CKnob(*this);
}

void CKnob::computeCoefficients()
{
    // With values 0 to 1 on the constructor's arc, a = 1 / (-1.5 pi) = -0.212 and b = 0.212 * 1.25
    // pi = 0.833, so the start angle 1.25 pi gives 0 and the end angle -0.25 pi gives 1.
    mACoef = (mMax - mMin) / mRangeAngle;
    mBCoef = mMin - mACoef * mStartAngle;
    // Half of the dead zone: a span of 1.5 pi leaves (2 pi - 1.5 pi) / 2 = 0.25 pi on each side.
    mHalfAngle = (kTwoPi - std::fabs(mRangeAngle)) / 2.0f;
}

void CKnob::setStartAngle(float angle)
{
    mStartAngle = angle;
    computeCoefficients();
    setDirty(true);
}

void CKnob::setRangeAngle(float angle)
{
    mRangeAngle = angle;
    computeCoefficients();
    setDirty(true);
}

void CKnob::setColorHandle(CColor color)
{
    mColorHandle = color;
    setDirty(true);
}

void CKnob::setColorShadowHandle(CColor color)
{
    mColorShadowHandle = color;
    setDirty(true);
}

void CKnob::setHandleBitmap(CBitmap* bitmap)
{
    if (mHandleBitmap != nullptr)
        mHandleBitmap->forget();
    mHandleBitmap = bitmap;
    if (bitmap != nullptr) {
        bitmap->remember();
        // The cast drops the fraction: a bitmap 20 pixels wide gives long(12.5) = 12. A null
        // bitmap keeps the previous inset.
        mInset = long(bitmap->getWidth() * 0.5 + 2.5);
    }
}

void CKnob::valueToPoint(CPoint& point) const
{
    // A knob whose range is empty (min == max) or whose arc has no length has no usable map; its
    // handle then rests at the start angle instead of at a NaN or infinite point.
    float alpha = (float(mValue) - mBCoef) / mACoef;
    if (!std::isfinite(alpha))
        alpha = mStartAngle;
    // The handle runs on a circle mInset pixels inside the radius. Value 0.5 of 0 to 1 on the
    // constructor's arc gives alpha = (0.5 - 0.833) / -0.212 = pi / 2, straight above the centre.
    const float length = mRadius - float(mInset);
    point.x = std::cos(alpha) * length + mRadius + 0.5f;
    point.y = mRadius + 0.5f - std::sin(alpha) * length;
}

float CKnob::valueFromPoint(CPoint& point) const
{
    const float radius = mRadius;
    double alpha = std::atan2(double(radius) - point.y, point.x - double(radius));
    // atan2 answers between -pi and pi; the negative half is lifted by a full turn so that alpha
    // lies between 0 and 2 pi.
    if (alpha < 0.0)
        alpha += 2.0 * double(kPi);
    float delta = float(alpha) - mStartAngle;
    float result = 0.0f;
    if (mRangeAngle < 0.0f) {
        // From here delta counts counter-clockwise from the arc's end, where the value is mMax. A
        // pointer straight up gives 0.5 pi - 1.25 pi + 1.5 pi = 0.75 pi, and so the value -0.212 *
        // 0.75 pi + 1 = 0.5.
        delta -= mRangeAngle;
        float wrapped = delta;
        if (wrapped < 0.0f)
            wrapped += kTwoPi;
        else if (wrapped > kTwoPi)
            wrapped -= kTwoPi;
        // On a 1.5 pi arc the dead zone covers 1.5 pi to 2 pi: beyond 1.75 pi the mMax end is
        // nearer, before it the mMin end. This test must come first, because the next one would
        // accept both halves.
        if (wrapped > mHalfAngle - mRangeAngle)
            return mMax;
        if (wrapped > -mRangeAngle)
            return mMin;
        // Moves delta itself onto the arc by a full turn: a pointer at 1.9 pi gives 2.15 pi, which
        // becomes 0.15 pi and the value 0.9.
        if (delta > mHalfAngle - mRangeAngle)
            delta -= kTwoPi;
        else if (delta < -mHalfAngle)
            delta += kTwoPi;
        result = mACoef * delta + mMax;
    } else {
        // A counter-clockwise arc begins at mMin, so delta counts from the start angle and the two
        // dead-zone answers change places.
        float wrapped = delta;
        if (wrapped < 0.0f)
            wrapped += kTwoPi;
        else if (wrapped > kTwoPi)
            wrapped -= kTwoPi;
        if (wrapped > mRangeAngle + mHalfAngle)
            return mMin;
        if (wrapped > mRangeAngle)
            return mMax;
        if (delta > mRangeAngle + mHalfAngle)
            delta -= kTwoPi;
        else if (delta < -mHalfAngle)
            delta += kTwoPi;
        result = mACoef * delta + mMin;
    }
    // Only an arc of no length gets here without a usable coefficient.
    return std::isfinite(result) ? result : mMin;
}

int64_t CKnob::onMouseDown(const CPoint& where, int64_t buttons)
{
    beginEdit();
    if (checkDefaultValue(long(buttons))) {
        // This return starts no drag, so the edit opened above is closed here.
        endEdit();
        return kMouseDownTakenNoCapture;
    }
    mFirstPoint = where;
    // Forgets the previous drag's point; otherwise a circular click on the same spot would return
    // early from onMouseMoved and leave the value alone.
    mLastPoint = CPoint(-1.0, -1.0);
    mStartValue = mOldValue;
    mEntryValue = float(mValue);
    mRange = kLinearDragPixels;
    mCoef = (mMax - mMin) / mRange;
    mOldButton = long(buttons);
    mModeLinear = false;
    if ((buttons & kAlt) != 0 && (buttons & kLButton) != 0) {
        mModeLinear = true;
        if ((buttons & kShift) != 0) {
            mRange = kLinearDragPixels * mZoomFactor;
            mCoef = (mMax - mMin) / mRange;
        }
        // Makes the onMouseMoved call below return early, so a linear drag changes nothing until
        // the pointer moves.
        mLastPoint = where;
    } else {
        CPoint local = where - mSize.getTopLeft();
        // The clicked value becomes the reference of the jump test, so the first onMouseMoved
        // finds no difference and the knob goes straight to the pointer.
        mStartValue = valueFromPoint(local);
    }
    return onMouseMoved(where, buttons);
}

int64_t CKnob::onMouseMoved(const CPoint& where, int64_t buttons)
{
    if ((buttons & kLButton) == 0)
        return 1;
    if (where == mLastPoint)
        return 1;
    mLastPoint = where;
    if (mModeLinear) {
        const float diff = float((mFirstPoint.y - where.y) + (where.x - mFirstPoint.x));
        if (long(buttons) != mOldButton) {
            // Shift pressed or released during the drag: the rate changes, the value does not jump.
            mRange = kLinearDragPixels;
            if ((buttons & kShift) != 0)
                mRange *= mZoomFactor;
            const float newCoef = (mMax - mMin) / mRange;
            // Entry value 0.5, diff 50 and rate 0.005 give 0.75. Shift at zoom 10 lowers the rate
            // to 0.0005, so the entry value becomes 0.5 + 50 * 0.0045 = 0.725, and 0.725 + 50 *
            // 0.0005 is 0.75 again.
            mEntryValue += diff * (mCoef - newCoef);
            mCoef = newCoef;
            mOldButton = long(buttons);
        }
        mValue = mEntryValue + diff * mCoef;
        bounceValue();
    } else {
        CPoint local = where - mSize.getTopLeft();
        const float value = valueFromPoint(local);
        const float halfRange = (mMax - mMin) / 2.0f;
        // A jump across the dead zone pins the knob at the end it came from.
        if (mStartValue - value > halfRange) {
            mValue = mMax;
        } else if (mStartValue - value < -halfRange) {
            mValue = mMin;
        } else {
            mValue = value;
            mStartValue = value;
        }
    }
    if (mValue != double(mOldValue) && mListener != nullptr)
        mListener->valueChanged(this);
    if (isDirty())
        setDirty(true);
    return 1;
}

int64_t CKnob::onMouseUp(const CPoint&, int64_t)
{
    endEdit();
    return 1;
}

void CKnob::reportStep()
{
    // isDirty decides whether there is a step to report, so onWheel and onKeyDown call this before
    // they mark the knob themselves.
    if (isDirty() && mListener != nullptr) {
        beginEdit();
        mListener->valueChanged(this);
        endEdit();
    }
}

bool CKnob::onWheel(const CPoint&, float distance, int64_t buttons)
{
    if (!getMouseEnabled())
        return false;
    float value = float(mValue);
    if ((buttons & kShift) != 0)
        value += 0.1f * distance * mWheelInc;
    else
        value += distance * mWheelInc;
    mValue = value;
    bounceValue();
    reportStep();
    setDirty(true);
    return true;
}

int64_t CKnob::onKeyDown(MeruvKeyCode& keyCode)
{
    if (mFrame == nullptr || mFrame->getFocusView() != this)
        return -1;
    float step = 0.0f;
    switch (keyCode.virt) {
    case kVirtualKeyLeft:
    case kVirtualKeyDown:
        step = -1.0f;
        break;
    case kVirtualKeyUp:
    case kVirtualKeyRight:
        step = 1.0f;
        break;
    default:
        return -1;
    }
    float value = float(mValue);
    if ((keyCode.modifier & kKeyModifierShift) != 0)
        value += step * 0.1f * mWheelInc;
    else
        value += step * mWheelInc;
    mValue = value;
    bounceValue();
    reportStep();
    // The frame repaints only what is marked; without this the stepped knob would not move.
    if (isDirty())
        setDirty(true);
    return 1;
}

void CKnob::draw(CDrawContext* context)
{
    if (mBackground != nullptr) {
        if (mTransparent)
            mBackground->drawTransparent(context, mSize, mOffset);
        else
            mBackground->draw(context, mSize, mOffset);
    }
    drawHandle(context);
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context)
{
    CPoint point;
    valueToPoint(point);
    if (mHandleBitmap != nullptr) {
        const double width = mHandleBitmap->getWidth();
        const double height = mHandleBitmap->getHeight();
        const CPoint topLeft(mSize.left - width / 2.0 + point.x, mSize.top - height / 2.0 + point.y);
        mHandleBitmap->drawTransparent(context, CRect(topLeft, CPoint(width, height)), CPoint());
        return;
    }
    const CPoint handle(mSize.left - 1.0 + point.x, mSize.top + point.y);
    const CPoint centre(mSize.left - 1.0 + mSize.width() / 2.0, mSize.top + mSize.height() / 2.0);
    // The shadow goes first, so the handle line, shifted one pixel right and up, lies over it.
    context->setFrameColor(mColorShadowHandle);
    context->moveTo(handle);
    context->lineTo(centre);
    context->setFrameColor(mColorHandle);
    context->moveTo(handle + CPoint(1.0, -1.0));
    context->lineTo(centre + CPoint(1.0, -1.0));
}

}   // namespace Meruv
