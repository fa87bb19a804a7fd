// CSweeplingSlider: layout, fill, drag with the centre detent, and the value box.
#include "CSweeplingSlider.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CViewContainer.h"
#include "DisplayColors.h"
#include "Meruv_TextEdit.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"
#include "SweeplingDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Sweepling {

namespace {

constexpr float kDragGain = 0.75f;
constexpr float kFineFactor = 0.1f;
// Starting values this close to 0.5 count as the centre when a drag begins.
constexpr float kMiddleTolerance = 0.001f;
constexpr long kValueBoxTag = 0x54455854;   // 'TEXT'

}   // namespace

// The label takes the left labelWidth pixels and the bar starts 2 px after it: a label of 60 in a
// slider 200 wide gives a bar from 62 to 200 before snapping.
CSweeplingSlider::CSweeplingSlider(const SLIDER_INFO& info)
    : CControl(info.rect, nullptr, 0, nullptr), mInfo(info)
{
    const CRect& r = info.rect;
    mBarRect = snapRect(CRect(r.left + double(info.labelWidth) + 2.0, r.top, r.right, r.bottom), 1.0);
    mLabelRect = CRect(r.left, r.top, r.left + double(info.labelWidth), r.bottom);
    if (mInfo.property != nullptr) {
        CControl::setAttachedProperty(mInfo.property);
        mInfo.property->AddListener(this, true);
        // Remembers that this object registered itself, so that the destructor withdraws the
        // registration.
        mListening = true;
        mValue = mInfo.property->getCurrentValue_normalized();
    }
    // The box is only created here. placeValueBox adds it to the container later, and until then
    // this slider has to release it.
    if (mInfo.container != nullptr) {
        mValueBox = new Meruv_TextEdit(mBarRect, kValueBoxTag, "", nullptr, 0, mInfo.property);
        mValueBox->setFont(kNormalFont, 10);
        mValueBox->setFontColor(kDisplayColor5);
        mValueBox->setRenderDigits(true);
        mValueBox->setTransparency(true);
        mValueBox->setTextTransparency(true);
        mValueBox->setEditFontSize(10);
    }
}

// The copy shares the original's value box pointer, so mCopy bars its destructor from releasing
// the box. It does not register with the parameter or take over mListening.
CSweeplingSlider::CSweeplingSlider(const CSweeplingSlider& other)
    : CControl(other), mInfo(other.mInfo), mBarRect(other.mBarRect), mLabelRect(other.mLabelRect),
      mHover(other.mHover), mDragging(other.mDragging), mDragStartValue(other.mDragStartValue),
      mDragStartX(other.mDragStartX), mDetentWidth(other.mDetentWidth), mValueBox(other.mValueBox),
      mBoxPlaced(other.mBoxPlaced), mCopy(true)
{}

// Hands the box to the container, and mBoxPlaced makes further calls harmless: adding the same
// view twice would put it in the list twice.
void CSweeplingSlider::placeValueBox()
{
    if (mValueBox != nullptr && mInfo.container != nullptr && !mBoxPlaced) {
        mInfo.container->addView(mValueBox);
        mBoxPlaced = true;
    }
}

CSweeplingSlider::~CSweeplingSlider()
{
    if (mListening && mInfo.property != nullptr) {
        mInfo.property->ForgetListener(this);
    }
    // A box never placed is still ours.
    if (mValueBox != nullptr && !mBoxPlaced && !mCopy) {
        mValueBox->forget();
    }
}

// Yields the filled part in view coordinates. On a bar from 100 to 300, a value of 0.75 fills 100
// to 250, or 200 to 250 when bipolar.
void CSweeplingSlider::getFillSpan(double& left, double& right) const
{
    float v = float(mValue);
    if (mInfo.steppedDisplay && mInfo.property != nullptr) {
        v = steppedPosition(mInfo.property, v);
    }
    const double width = mBarRect.width();
    if (mInfo.bipolar) {
        const double centre = (mBarRect.left + mBarRect.right) * 0.5;
        const double x = centre + width * (double(v) - 0.5);
        // Below the centre x lies to the left, so min and max keep left no greater than right.
        left = std::min(centre, x);
        right = std::max(centre, x);
    } else {
        left = mBarRect.left;
        right = mBarRect.left + width * double(v);
    }
    // A fill under one pixel grows by 1 px on each side, so a value at zero or at the bipolar
    // centre still shows a mark.
    if (right - left < 1.0) {
        left -= 1.0;
        right += 1.0;
    }
}

void CSweeplingSlider::draw(CDrawContext* context)
{
    context->setFrameColor(kDisplayColor3);
    context->setLineWidth(0.5);
    context->drawRoundRect(snapRect(mBarRect), kCornerRadius, kDrawStroked);
    double left = 0.0;
    double right = 0.0;
    getFillSpan(left, right);
    context->setFillColor(kDisplayColor2);
    context->drawRoundRect(snapRect(CRect(left, mBarRect.top, right, mBarRect.bottom)), kCornerRadius,
                           kDrawFilled);
    context->setFont(kNormalFont, 10.0, 0);
    context->setFontColor(kDisplayColor5);
    context->drawString(mInfo.name.c_str(), mLabelRect, true, kRightText);
    setDirty(false);
}

int64_t CSweeplingSlider::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (!containsWithBorders(mBarRect, where)) {
        return kMouseDownCaptured;
    }
    setViewCursor(this, kCursorHSize);
    // Tested before the plain left press, because a double click carries the left button bit as
    // well and would otherwise start a drag.
    if ((buttons & kLButton) != 0 && (buttons & kDoubleClick) != 0) {
        if (mValueBox != nullptr) {
            mValueBox->onMouseDown(where, buttons);
        }
        beginEdit(mInfo.property);
    } else if ((buttons & kLButton) != 0) {
        mDragging = true;
        mDragStartX = where.x;
        float start = float(mValue);
        // The detent is a dead zone around 0.5 that a drag has to cross. Starting outside it, the
        // value is pushed outwards by the width that onMouseMoved takes off again, so the first
        // move does not jump. With a width of 0.05, 0.7 becomes 0.75.
        if (mInfo.detent) {
            if (start > 0.5f + kMiddleTolerance) {
                start += mDetentWidth;
            } else if (start < 0.5f - kMiddleTolerance) {
                start -= mDetentWidth;
            }
        }
        mDragStartValue = start;
        beginEdit(mInfo.property);
    } else if ((buttons & kMButton) != 0 && mInfo.property != nullptr) {
        beginEdit(mInfo.property);
        mInfo.property->setValueToDefault();
        // Read back from the parameter, which alone knows its default.
        mValue = mInfo.property->getCurrentValue_normalized();
        performEdit(mInfo.property);
        if (mListener != nullptr) {
            mListener->valueChanged(this);
        }
    }
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CSweeplingSlider::onMouseMoved(const CPoint& where, int64_t buttons)
{
    mHover = containsWithBorders(mBarRect, where);
    if (mDragging && (buttons & kLButton) != 0) {
        // A fraction of the bar width: 40 px on a bar of 200 is 0.2, which the gain turns into a
        // change of 0.15, or 0.015 with Shift held.
        float dx = float(where.x - mDragStartX) / float(mBarRect.width());
        if ((buttons & kShift) != 0) {
            dx *= kFineFactor;
        }
        float d = mDragStartValue + kDragGain * dx;
        if (mInfo.detent) {
            // Undoes the widening from onMouseDown. With a width of 0.05, anything from 0.45 to
            // 0.55 becomes 0.5, 0.6 becomes 0.55 and 0.4 becomes 0.45, so the value leaves the
            // centre without a step.
            if (d >= 0.5f - mDetentWidth && d <= 0.5f + mDetentWidth) {
                d = 0.5f;
            } else if (d < 0.5f - mDetentWidth) {
                d += mDetentWidth;
            } else {
                d -= mDetentWidth;
            }
        }
        // The clamp follows the detent step, because before it d may rightly exceed the range: a
        // drag from 1 starts at 1 plus the detent width.
        d = d > 0.0f ? std::min(d, 1.0f) : 0.0f;
        mValue = d;
        if (mInfo.property != nullptr) {
            // The parameter is set before performEdit, which receives no value of its own.
            mInfo.property->setValue_Normalized(d);
            performEdit(mInfo.property);
        }
        if (mListener != nullptr) {
            mListener->valueChanged(this);
        }
    }
    if (mFrame != nullptr) {
        // During a drag the readout and cursor stay even when the pointer leaves the bar;
        // otherwise an empty text clears the readout.
        if ((mHover || mDragging) && mInfo.property != nullptr) {
            showParameterReadout(this, mInfo.property);
            setViewCursor(this, kCursorHSize);
        } else {
            showReadout(this, "");
            setViewCursor(this, kCursorDefault);
        }
    }
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CSweeplingSlider::onMouseUp(const CPoint&, int64_t)
{
    // Ends the gesture for every kind of press onMouseDown accepts: drag, double click and reset
    // to default.
    endEdit(mInfo.property);
    mDragging = false;
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CSweeplingSlider::onMouseEntered(const CPoint&, int64_t)
{
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CSweeplingSlider::onMouseExited(const CPoint&, int64_t)
{
    // mDragging is left alone, so a drag continues when the pointer leaves the view and ends only
    // on release.
    mHover = false;
    setDirty(true);
    return kMouseDownCaptured;
}

bool CSweeplingSlider::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CSweeplingSlider") == 0 || CControl::isTypeOf(name);
}

CView* CSweeplingSlider::newCopy() const
{
    return new CSweeplingSlider(*this);
}

void CSweeplingSlider::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    CControl::parameterChanged(parameter);
    if (parameter == nullptr || parameter != mInfo.property) {
        return;
    }
    // mValue is read by drawing and dragging on the owner thread, so another thread must not write
    // it and only posts.
    if (!isOwnerThread()) {
        postChange();
        return;
    }
    mValue = parameter->getCurrentValue_normalized();
    // A hidden slider still takes the new value but asks for no redraw.
    if (isVisible()) {
        setDirty(true);
    }
}

void CSweeplingSlider::applyPostedChanges()
{
    CControl::applyPostedChanges();
    // The post carries no value, so the current one is fetched here; several posted changes simply
    // end in the latest value.
    if (mInfo.property != nullptr) {
        mValue = mInfo.property->getCurrentValue_normalized();
    }
}

}   // namespace Sweepling
