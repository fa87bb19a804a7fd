// CSweeplingButton: drawing, presses, hover readout and the bound parameter.
#include "CSweeplingButton.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "DisplayColors.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"
#include "SweeplingDrawing.h"

#include <cstring>

using namespace Meruv;

namespace Sweepling {

namespace {

// A push button that keeps its own on/off state and mirrors it to an optional parameter. A press
// flips the state, writes the parameter and then tells the listener; changes from elsewhere come
// back through parameterChanged, which defers to applyPostedChanges when called on another thread.
// Hovering shows the parameter or a fixed text in the readout.
constexpr size_t kMaxReadoutLength = 250;

}   // namespace

CSweeplingButton::CSweeplingButton(const BUTTON_INFO& info, CFXSweeplingEditor*)
    : CControl(info.rect, info.listener, 0, nullptr), mInfo(info), mInnerRect(snapRect(info.rect, 1.0))
{
    if (mInfo.readoutText.size() > kMaxReadoutLength) {
        mInfo.readoutText.resize(kMaxReadoutLength);
    }
    // With a parameter bound, its value decides the first state, so the button is drawn correctly
    // before any change arrives.
    if (mInfo.property != nullptr) {
        CControl::setAttachedProperty(mInfo.property);
        mInfo.property->AddListener(this, true);
        mListening = true;
        mState = mInfo.property->getCurrentValue_asBOOL();
    }
    setTag(mInfo.tag);
}

// Takes over the state and the already snapped rectangle, without registering with the parameter.
CSweeplingButton::CSweeplingButton(const CSweeplingButton& other)
    : CControl(other), mInfo(other.mInfo), mState(other.mState), mHover(other.mHover),
      mInnerRect(other.mInnerRect)
{}

CSweeplingButton::~CSweeplingButton()
{
    // Only a button that registered itself in its constructor removes itself from the parameter.
    if (mListening && mInfo.property != nullptr) {
        mInfo.property->ForgetListener(this);
    }
}

void CSweeplingButton::draw(CDrawContext* context)
{
    context->setFrameColor(kDisplayColor3);
    context->setFillColor(mState ? kDisplayColor3 : kDisplayColor1);
    context->setFontColor(mState ? kPressedTextColor : kDisplayColor3);
    context->setFont(kNormalFont, 10.0, 0);
    context->setLineWidth(0.5);
    // The fill appears only when the button is on or hovered; otherwise just the outline is drawn.
    context->drawRoundRect(mInnerRect, kCornerRadius,
                           mState || mHover ? kDrawFilledAndStroked : kDrawStroked);
    context->drawString(mInfo.label.c_str(), mInnerRect, true, kCenterText);
    setDirty(false);
}

int64_t CSweeplingButton::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (!getEnabled() || (buttons & kLButton) == 0 || !containsWithBorders(mInnerRect, where)) {
        return kMouseDownNoTarget;
    }
    // The state flips first, so the parameter and the listener both see the new one.
    mState = !mState;
    if (mInfo.property != nullptr) {
        mInfo.property->setValue(mState ? 1.0f : 0.0f);
        performEdit(mInfo.property);
    }
    if (mListener != nullptr) {
        mListener->valueChanged(this);
    }
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CSweeplingButton::onMouseUp(const CPoint&, int64_t)
{
    if (!getEnabled()) {
        return kMouseDownNoTarget;
    }
    // A momentary button looks pressed only while held. The release calls neither the parameter
    // nor the listener, so a click is reported once, at the press.
    if (mInfo.momentary) {
        mState = false;
    }
    setDirty(true);
    return kMouseDownCaptured;
}

void CSweeplingButton::showHoverReadout()
{
    if (mInfo.property != nullptr) {
        showParameterReadout(this, mInfo.property);
    } else {
        showReadout(this, mInfo.readoutText.c_str());
    }
}

int64_t CSweeplingButton::onMouseEntered(const CPoint&, int64_t buttons)
{
    if (!getEnabled()) {
        return kMouseDownNoTarget;
    }
    // Entering with a button held is a drag from elsewhere, not a hover. The readout is then left
    // alone, both by later moves and on exit.
    mHover = (buttons & (kLButton | kMButton | kRButton)) == 0;
    if (mHover) {
        showHoverReadout();
    }
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CSweeplingButton::onMouseMoved(const CPoint&, int64_t)
{
    if (!getEnabled()) {
        return kMouseDownNoTarget;
    }
    if (mHover) {
        showHoverReadout();
    }
    return kMouseDownCaptured;
}

int64_t CSweeplingButton::onMouseExited(const CPoint&, int64_t)
{
    if (!getEnabled()) {
        return kMouseDownNoTarget;
    }
    // Cleared only if this button was hovered, so text shown by another control survives a drag
    // across it.
    if (mHover) {
        showReadout(this, "");
    }
    mHover = false;
    setDirty(true);
    return kMouseDownCaptured;
}

bool CSweeplingButton::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CSweeplingButton") == 0 || CControl::isTypeOf(name);
}

CView* CSweeplingButton::newCopy() const
{
    return new CSweeplingButton(*this);
}

void CSweeplingButton::setValue(float value)
{
    CControl::setValue(value);
    // Exactly 0.5 counts as off.
    mState = value > 0.5f;
    setDirty(true);
}

void CSweeplingButton::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    // The null test matters for a button without a parameter, where two null pointers would
    // compare equal.
    if (parameter == nullptr || parameter != mInfo.property) {
        CControl::parameterChanged(parameter);
        return;
    }
    // On another thread the state isn't touched; a change is only posted.
    if (!isOwnerThread()) {
        postChange();
        return;
    }
    mState = parameter->getCurrentValue_asBOOL();
    setDirty(true);
}

void CSweeplingButton::applyPostedChanges()
{
    CControl::applyPostedChanges();
    // Reads the parameter afresh instead of a posted value, so after several quick changes the
    // latest one counts.
    if (mInfo.property != nullptr) {
        mState = mInfo.property->getCurrentValue_asBOOL();
    }
}

}   // namespace Sweepling
