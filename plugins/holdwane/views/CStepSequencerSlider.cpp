// The sequencer tab's value slider: drawing, drags with the centre detent and whole steps.
#include "CStepSequencerSlider.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "HoldwaneViewGeometry.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Holdwane {

namespace {

// A positive distance shrinks the rectangle on all four sides, so its width falls by twice that
// distance.
CRect inset(const CRect& r, double d)
{
    return CRect(r.left + d, r.top + d, r.right - d, r.bottom - d);
}

}   // namespace

// Connects the slider to its parameter when the record has one. Value and text then enter by one
// path, takeParameterValue, whether the parameter was changed elsewhere or by a drag here. Without
// a parameter the slider still drags and tells its listener, but its text is never filled.
CStepSequencerSlider::CStepSequencerSlider(const SLIDER_INFO& info)
    : CControl(info.size, nullptr, info.tag), mInfo(info), mWholeSteps(info.wholeSteps)
{
    if (info.property != nullptr) {
        mAttachedProperty = info.property;
        info.property->AddListener(this, true);
    }
}

CStepSequencerSlider::CStepSequencerSlider(const CStepSequencerSlider& other)
    : CControl(other), mInfo(other.mInfo), mWholeSteps(other.mWholeSteps), mStartValue(other.mStartValue),
      mDetentHalfWidth(other.mDetentHalfWidth)
{
    // The copy keeps showing the text it was made with, since without a parameter it cannot render
    // a new one.
    std::memcpy(mValueText, other.mValueText, sizeof(mValueText));
    mInfo.property = nullptr;   // a copy is bound to nothing, as every control copy
}

CStepSequencerSlider::~CStepSequencerSlider()
{
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
}

bool CStepSequencerSlider::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CStepSequencerSlider") == 0 || CControl::isTypeOf(name));
}

CView* CStepSequencerSlider::newCopy() const
{
    return new CStepSequencerSlider(*this);
}

// Value and text are taken together so that the bar and the number drawn over it agree.
void CStepSequencerSlider::takeParameterValue()
{
    if (mAttachedProperty == nullptr)
        return;
    mValue = mAttachedProperty->getCurrentValue_normalized();
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    Tarsis::renderPropertyText(mAttachedProperty, text, true, false, false);
    // The "%s" keeps a percent sign in the parameter's text from being read as a format, and the
    // size cuts a text that is too long.
    std::snprintf(mValueText, sizeof(mValueText), "%s", text);
}

void CStepSequencerSlider::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mAttachedProperty) {
        CControl::parameterChanged(parameter);
        return;
    }
    // The text is a plain character array that draw reads, so another thread must not write it; it
    // only leaves a note for applyPostedChanges.
    if (!isOwnerThread()) {
        postChange();
        return;
    }
    takeParameterValue();
    setDirty(true);
}

void CStepSequencerSlider::applyPostedChanges()
{
    CControl::applyPostedChanges();
    takeParameterValue();
}

// Goes to the plain value, cuts it to a whole number and comes back: 3.97 becomes 3.99 and stays
// step 3, while 3.99 becomes 4.01 and counts as 4. Without a parameter there is no plain range,
// and the position is returned unchanged.
float CStepSequencerSlider::wholeStepPosition(float normalized) const
{
    if (mAttachedProperty == nullptr)
        return normalized;
    // A list position counts from its plain value plus 0.02, so 2.99999 is step 3.
    const double plain = mAttachedProperty->denormalize(double(normalized));
    return float(mAttachedProperty->normalize(std::trunc(plain + 0.02)));
}

void CStepSequencerSlider::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    // The value box is relative to the slider's corner, so it is moved there before anything is
    // drawn.
    CRect box = mInfo.valueBox;
    box.offset(mSize.left, mSize.top);
    box = inset(box, 1.0);

    context->setFillColor(kDisplayColor2);
    context->drawRoundRect(snapped(box), 3.0f, kDrawFilled);

    float position = float(mValue);
    if (mWholeSteps)
        position = wholeStepPosition(position);
    const CRect track = snapped(inset(box, 1.0));
    CRect bar = track;
    // On a bipolar track 100 wide, position 0.3 ends 20 left of the centre. The smaller and larger
    // of the two ends are sorted so that the bar never has a negative width.
    if (mInfo.bipolar) {
        const double centre = (track.left + track.right) / 2.0;
        const double end = centre + track.width() * (double(position) - 0.5);
        bar.left = std::min(centre, end);
        bar.right = std::max(centre, end);
    } else {
        bar.right = track.left + track.width() * double(position);
    }
    // Position 0, or 0.5 on a bipolar slider, would give a bar of no width; widening it by half a
    // pixel on each side keeps a mark visible.
    if (bar.width() < 1.0) {
        bar.left -= 0.5;
        bar.right += 0.5;
    }
    context->setFillColor(kDisplayColor3);
    context->drawRoundRect(bar, 2.0f, kDrawFilled);

    context->setFont(kNormalFont, 10.0, 1);
    context->setFontColor(kDarkBlue);
    context->drawString(mValueText, box, true, kCenterText);

    context->setFont(kNormalFont, 10.0, 0);
    context->setFontColor(kDisplayColor5);
    context->drawString(mInfo.label.c_str(), CRect(mSize.left, mSize.top + 14.0, mSize.right, mSize.bottom),
                        true, kCenterText);
    setDirty(false);
}

void CStepSequencerSlider::setCursor(CCursorType type)
{
    if (mFrame != nullptr)
        mFrame->setCursor(type);
}

int64_t CStepSequencerSlider::onMouseEntered(const CPoint&, int64_t)
{
    setCursor(kCursorHSize);
    return 1;
}

int64_t CStepSequencerSlider::onMouseExited(const CPoint&, int64_t)
{
    setCursor(kCursorDefault);
    return 1;
}

int64_t CStepSequencerSlider::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (buttons & kLButton) {
        setCursor(kCursorHSize);
        mDragging = true;
        mStartValue = float(mValue);
        // The drag runs on a scale with the detent's width added in: 0.7 starts as 0.8 and 0.3 as
        // 0.2. onMouseMoved takes the same 0.1 off again, so a press does not make the value jump.
        // Within 0.001 of the centre the value counts as resting there.
        if (mInfo.centreDetent) {
            if (mValue > 0.501)
                mStartValue = float(mValue) + mDetentHalfWidth;
            else if (mValue < 0.499)
                mStartValue = float(mValue) - mDetentHalfWidth;
        }
        mPressPoint = where;
        // The press changes no value yet; the gesture stays open for the moves until onMouseUp.
        beginEdit();
        mGestureOpen = true;
        setDirty(true);
    } else if (buttons & kMButton) {
        // The reset is a complete edit of its own, so mGestureOpen stays untouched and the release
        // finds nothing to close.
        if (mAttachedProperty != nullptr) {
            beginEdit();
            mAttachedProperty->setValueToDefault();
            performEdit();
            endEdit();
            takeParameterValue();
        }
        if (mListener != nullptr)
            mListener->valueChanged(this);
        setDirty(true);
    }
    return 1;
}

int64_t CStepSequencerSlider::onMouseMoved(const CPoint& where, int64_t buttons)
{
    setCursor(kCursorHSize);
    if (mDragging && (buttons & kLButton)) {
        const float boxWidth = float(mInfo.valueBox.width());
        // Travel is measured from the press point, not from the previous move, so small movements
        // add up even when whole steps round each result. With a box 100 wide, 50 pixels change
        // the value by 0.1, or by 0.01 with Shift. A box without width gives no travel instead of
        // a division by zero.
        float travel = boxWidth > 0.0f ? float(where.x - mPressPoint.x) / boxWidth : 0.0f;
        if (buttons & kShift)
            travel *= 0.1f;
        float value = mStartValue + 0.2f * travel;
        // Anything from 0.4 to 0.6 on the widened scale is the centre; outside it the added 0.1 is
        // taken off again, so 0.65 becomes 0.55 and the value leaves the centre smoothly.
        if (mInfo.centreDetent) {
            if (value >= 0.5f - mDetentHalfWidth && value <= 0.5f + mDetentHalfWidth)
                value = 0.5f;
            else if (value > 0.5f + mDetentHalfWidth)
                value -= mDetentHalfWidth;
            else
                value += mDetentHalfWidth;
        }
        mValue = value;
        // Start plus travel has no limit of its own, so this comes before the value is rounded to
        // a step and written.
        bounceValue();
        if (mWholeSteps)
            mValue = wholeStepPosition(float(mValue));
        // The value is read back after the write, so the slider shows what the parameter holds
        // along with its new text.
        if (mAttachedProperty != nullptr) {
            mAttachedProperty->setValue_Normalized(float(mValue));
            performEdit();
            takeParameterValue();
        }
        if (mListener != nullptr)
            mListener->valueChanged(this);
        setDirty(true);
    }
    updateReadout();
    return 1;
}

int64_t CStepSequencerSlider::onMouseUp(const CPoint&, int64_t)
{
    // If the pointer is still over the slider, the next move sets the sizing cursor again.
    setCursor(kCursorDefault);
    mDragging = false;
    if (mGestureOpen) {
        mGestureOpen = false;
        endEdit();
    }
    setDirty(true);
    return 1;
}

}   // namespace Holdwane
