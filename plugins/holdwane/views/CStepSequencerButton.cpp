// The sequencer tab's text buttons: presses, the pattern clear, hover and readout.
#include "CStepSequencerButton.h"

#include "CFXHoldwane.h"
#include "CFrame.h"
#include "DisplayDrawingHelpers.h"
#include "ParameterProperty.h"

#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Holdwane {

// Binds the button to its parameter when the record has one. From then on the state moves two
// ways: a press changes it and writes it out, and a change made elsewhere comes in through
// parameterChanged and setValue. The inner rectangle is the control's own, moved in by one pixel
// on each side; draw takes the outline from it.
CStepSequencerButton::CStepSequencerButton(const BUTTON_INFO& info)
    : CControl(info.rect, nullptr, info.tag), mInfo(info),
      mInnerRect(info.rect.left + 1.0, info.rect.top + 1.0, info.rect.right - 1.0, info.rect.bottom - 1.0)
{
    if (info.property != nullptr) {
        mAttachedProperty = info.property;
        info.property->AddListener(this, true);
    }
}

CStepSequencerButton::CStepSequencerButton(const CStepSequencerButton& other)
    : CControl(other), mInfo(other.mInfo), mState(other.mState), mInnerRect(other.mInnerRect)
{
    mInfo.property = nullptr;   // a copy is bound to nothing, as every control copy
}

CStepSequencerButton::~CStepSequencerButton()
{
    // Without this the parameter would keep a pointer to a deleted listener.
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
}

bool CStepSequencerButton::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CStepSequencerButton") == 0 || CControl::isTypeOf(name));
}

CView* CStepSequencerButton::newCopy() const
{
    return new CStepSequencerButton(*this);
}

void CStepSequencerButton::setValue(float value)
{
    mValue = value;
    mState = value > 0.5f;
}

void CStepSequencerButton::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mAttachedProperty) {
        CControl::parameterChanged(parameter);
        return;
    }
    // On another thread the button's own state is left alone. applyPostedChanges later reads the
    // value the parameter holds by then, so several changes in between end as the latest one.
    if (!isOwnerThread()) {
        postChange();
        return;
    }
    setValue(parameter->getCurrentValue_asBOOL() ? 1.0f : 0.0f);
    setDirty(true);
}

void CStepSequencerButton::applyPostedChanges()
{
    CControl::applyPostedChanges();
    if (mAttachedProperty != nullptr)
        setValue(mAttachedProperty->getCurrentValue_asBOOL() ? 1.0f : 0.0f);
}

void CStepSequencerButton::draw(CDrawContext* context)
{
    // Edges on half pixels keep a thin outline on pixel centres: a control from 10 to 60 has an
    // inner rectangle from 11 to 59 and is drawn from 11.5 to 58.5.
    const CRect inner(std::floor(mInnerRect.left) + 0.5, std::floor(mInnerRect.top) + 0.5,
                      std::floor(mInnerRect.right) - 0.5, std::floor(mInnerRect.bottom) - 0.5);
    drawRoundLabelButton(context, inner, mInfo.label.c_str(), mState, mHover, true);
    setDirty(false);
}

int64_t CStepSequencerButton::onMouseDown(const CPoint&, int64_t buttons)
{
    if ((buttons & kLButton) == 0)
        return 1;
    mState = mInfo.momentary ? true : !mState;
    mValue = mState ? 1.0 : 0.0;
    // Runs before the listener is told and the redraw is asked for, so both find the pattern
    // already empty.
    if (mInfo.tag == kClearButton && mInfo.sequencer != nullptr) {
        for (int step = 0; step < kSequencerSteps; ++step) {
            mInfo.sequencer->freezeSteps[step].store(0, std::memory_order_relaxed);
            mInfo.sequencer->resetSteps[step].store(0, std::memory_order_relaxed);
        }
    }
    if (mAttachedProperty != nullptr) {
        // The gesture stays open after the press; mGestureOpen tells onMouseUp that there is one
        // to close.
        beginEdit();
        mGestureOpen = true;
        mAttachedProperty->setValue(mState ? 1.0f : 0.0f);
        performEdit();
    }
    if (mListener != nullptr)
        mListener->valueChanged(this);
    // The flags cleared above are drawn by the step grid, so marking this button alone would not
    // cover the change. Without a frame the button can only mark itself.
    if (mFrame != nullptr)
        mFrame->setDirty(true);
    else
        setDirty(true);
    return 1;
}

int64_t CStepSequencerButton::onMouseUp(const CPoint&, int64_t)
{
    if (mInfo.momentary) {
        mState = false;
        mValue = 0.0;
    }
    // Keeps endEdit paired with beginEdit: a button without a parameter opened no gesture, and its
    // release must not end one.
    if (mGestureOpen) {
        mGestureOpen = false;
        endEdit();
    }
    setDirty(true);
    return 1;
}

void CStepSequencerButton::showReadout()
{
    if (mInfo.tag == kClearButton) {
        if (mFrame != nullptr)
            mFrame->setDataReadOutText("Clear Pattern");
    } else {
        updateReadout();
    }
}

int64_t CStepSequencerButton::onMouseEntered(const CPoint&, int64_t)
{
    mHover = true;
    showReadout();
    setDirty(true);
    return 1;
}

int64_t CStepSequencerButton::onMouseMoved(const CPoint&, int64_t)
{
    showReadout();
    return 1;
}

int64_t CStepSequencerButton::onMouseExited(const CPoint&, int64_t)
{
    mHover = false;
    if (mFrame != nullptr)
        mFrame->setDataReadOutText("");
    setDirty(true);
    return 1;
}

}   // namespace Holdwane
