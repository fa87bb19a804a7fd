// Control base: value, dirty tracking, readout, parameter bindings and edit gestures.
#include "CControl.h"

#include <cstring>

#include "CFrame.h"
#include "Meruv_ObjectConstructorInfoBase.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"

namespace Meruv {
namespace {

// The readout keeps the first 127 characters.
void copyReadout(char (&readout)[128], const char* text)
{
    // The length is capped one below the array size, which leaves room for the terminator written
    // last; an unterminated source is read no further than the cap.
    const size_t length = strnlen(text, sizeof(readout) - 1);
    std::memcpy(readout, text, length);
    readout[length] = 0;
}

}   // namespace

CControl::CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
    : CView(size), mListener(listener), mTag(tag), mOwnerThread(std::this_thread::get_id())
{
    mMouseEnabled = true;
    mTransparent = false;
    if (background != nullptr)
        setBackground(background);
    // Inside the constructor this runs CControl's own setDirty, not a subclass override, and
    // leaves an old value that differs from the value, so the first draw is due.
    setDirty(true);
}

CControl::CControl(Meruv_ObjectConstructorInfoBase* record)
    : CView(record != nullptr ? record->getRect() : CRect()), mOwnerThread(std::this_thread::get_id())
{
    mOldValue = 1.0f;
    if (record != nullptr) {
        mTag = record->mTag;
        mReadoutProperty = record->mReadoutProperty;
        mVisibleProperty = record->mVisibleProperty;
        mEnableProperty = record->mEnableProperty;
    }
}

// The parameter bindings stay null in the copy, so its destructor has no listener to remove. The
// owner thread is the one making the copy, not the one that made the original.
CControl::CControl(const CControl& other)
    : CView(other), Tarsis::ParameterChangeListener(other), mListener(other.mListener), mTag(other.mTag),
      mOldValue(other.mOldValue), mDefaultValue(other.mDefaultValue), mValue(other.mValue), mMin(other.mMin),
      mMax(other.mMax), mWheelInc(other.mWheelInc), mOwnerThread(std::this_thread::get_id())
{}

CControl::~CControl()
{
    // Just the visibility and enable parameters are released here; a subclass that registers with
    // the attached parameter must end that registration itself.
    if (mVisibleProperty != nullptr)
        mVisibleProperty->ForgetListener(this);
    if (mEnableProperty != nullptr)
        mEnableProperty->ForgetListener(this);
}

bool CControl::isDirty() const
{
    // setValue takes a float, so a value stored through it compares exactly with the float old
    // value once setDirty(false) has copied it.
    return mValue != double(mOldValue) || CView::isDirty();
}

void CControl::setDirty(bool flag)
{
    // The idle tick's answer to postChange arrives here; take the request before applying it, so
    // that the setDirty(true) calls made while applying do not apply it again.
    if (flag && mChangesPosted.exchange(false, std::memory_order_acq_rel))
        applyPostedChanges();
    CView::setDirty(flag);
    // The old value doubles as the dirty mark, so it must differ from the current value: 0.5 is
    // marked with -1, while a value of -1 is marked with 0. Clearing copies the value, which makes
    // the comparison in isDirty equal again.
    if (flag)
        mOldValue = mValue == -1.0 ? 0.0f : -1.0f;
    else
        mOldValue = float(mValue);
}

int64_t CControl::onMouseMoved(const CPoint& where, int64_t buttons)
{
    if (hitTest(where, buttons)) {
        updateReadout();
        return 1;
    }
    return CView::onMouseMoved(where, buttons);
}

int64_t CControl::onMouseEntered(const CPoint&, int64_t buttons)
{
    // With a button held the readout is left alone, so dragging across other controls does not
    // replace the text of the one being edited.
    if ((buttons & (kLButton | kMButton | kRButton)) == 0)
        updateReadout();
    return 1;
}

int64_t CControl::onMouseExited(const CPoint&, int64_t buttons)
{
    if ((buttons & (kLButton | kMButton | kRButton)) == 0 && mFrame != nullptr)
        mFrame->setDataReadOutText("");
    return 1;
}

bool CControl::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CControl") == 0 || CView::isTypeOf(name));
}

bool CControl::takesModifierClick(int64_t buttons)
{
    return mListener != nullptr && mListener->controlModifierClicked(this, long(buttons)) != 0;
}

float CControl::getDefaultValue() const
{
    if (mAttachedProperty != nullptr)
        return mAttachedProperty->getDefaultValue_normalized();
    return mDefaultValue;
}

void CControl::bounceValue()
{
    // Both limits are compared as doubles against the stored value; a value equal to a limit is
    // left as it is.
    if (mValue > double(mMax))
        mValue = mMax;
    else if (mValue < double(mMin))
        mValue = mMin;
}

bool CControl::checkDefaultValue(long buttons)
{
    // The whole button mask is compared, so an additional modifier or button makes the click an
    // ordinary one.
    if (buttons != kMButton && buttons != (kCommand | kLButton))
        return false;
    // The gesture opens before the value changes and closes after the listener has heard of it, so
    // the whole reset falls inside one begin/end pair.
    beginEdit();
    const float defaultValue = getDefaultValue();
    setValue(defaultValue);
    // setValue changes just the control. performEdit passes on the parameter rather than a number,
    // so the parameter has to hold the default before that call.
    if (mAttachedProperty != nullptr)
        mAttachedProperty->setValue_Normalized(defaultValue);
    performEdit();
    if (mListener != nullptr)
        mListener->valueChanged(this);
    endEdit();
    return true;
}

void CControl::beginEdit()
{
    // The listener is told first here and last in endEdit, so its bracket encloses the one the
    // frame receives.
    if (mListener != nullptr)
        mListener->controlBeginEdit(this);
    if (mFrame != nullptr) {
        mFrame->setFocusView(this);
        if (mAttachedProperty != nullptr)
            mFrame->beginEdit(mAttachedProperty);
    }
}

void CControl::endEdit()
{
    if (mFrame != nullptr && mAttachedProperty != nullptr)
        mFrame->endEdit(mAttachedProperty);
    if (mListener != nullptr)
        mListener->controlEndEdit(this);
}

void CControl::performEdit()
{
    if (mFrame != nullptr && mAttachedProperty != nullptr)
        mFrame->performEdit(mAttachedProperty);
}

void CControl::beginEdit(Tarsis::ParameterProperty* parameter)
{
    // The overloads taking a parameter serve controls that edit something other than the attached
    // parameter; they go to the frame alone and do not notify the listener.
    if (mFrame == nullptr || parameter == nullptr)
        return;
    mFrame->setFocusView(this);
    mFrame->beginEdit(parameter);
}

void CControl::endEdit(Tarsis::ParameterProperty* parameter)
{
    if (mFrame != nullptr && parameter != nullptr)
        mFrame->endEdit(parameter);
}

void CControl::performEdit(Tarsis::ParameterProperty* parameter)
{
    if (mFrame != nullptr && parameter != nullptr)
        mFrame->performEdit(parameter);
}

void CControl::copyBackOffset()
{
    mBackOffset = CPoint(mSize.left, mSize.top);
}

void CControl::setAttachedProperty(Tarsis::ParameterProperty* parameter)
{
    mAttachedProperty = parameter;
    // The call is virtual: a subclass override can pick up the parameter's value at once, while
    // the base ignores it unless it is also the visibility or enable parameter.
    if (parameter != nullptr)
        parameterChanged(parameter);
}

void CControl::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || (parameter != mVisibleProperty && parameter != mEnableProperty))
        return;
    if (isOwnerThread())
        applyBindingState(parameter);
    else
        postChange();
}

bool CControl::applyBindingState(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr)
        return false;
    bool applied = false;
    if (parameter == mVisibleProperty) {
        setVisible(parameter->getCurrentValue_asBOOL());
        applied = true;
    }
    // This is a second test rather than an else, because one parameter may be bound to both roles
    // and then sets both states.
    if (parameter == mEnableProperty) {
        setEnabled(parameter->getCurrentValue_asBOOL());
        applied = true;
    }
    return applied;
}

void CControl::postChange()
{
    // The flag is set before the redraw request, so a tick that answers the request finds it. The
    // release pairs with the exchange in setDirty. Several changes before one tick collapse into a
    // single application of the current states.
    mChangesPosted.store(true, std::memory_order_release);
    postDirty();
}

void CControl::applyPostedChanges()
{
    // The flag does not say which parameter changed, so both are applied; an unbound one is null
    // and is skipped by applyBindingState.
    applyBindingState(mVisibleProperty);
    applyBindingState(mEnableProperty);
}

void CControl::updateReadout()
{
    if (!getEnabled())
        return;
    // Clearing first means that a control without an attached parameter, or with a null text
    // pointer, sends an empty readout instead of its previous text.
    mReadoutText[0] = 0;
    if (mAttachedProperty != nullptr) {
        if (mAttachedProperty->getUnitType() == Tarsis::kUnitText) {
            const char* text = static_cast<const char*>(mAttachedProperty->getDataPointer());
            if (text != nullptr) {
                copyReadout(mReadoutText, text);
            }
        } else {
            // The renderer writes up to 256 bytes; the readout keeps the first 127 characters.
            char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
            Tarsis::renderPropertyText(mAttachedProperty, text, false, true, true);
            copyReadout(mReadoutText, text);
        }
    }
    if (mFrame != nullptr)
        mFrame->setDataReadOutText(mReadoutText);
}

void CControl::setVisibleProperty(Tarsis::ParameterProperty* parameter)
{
    if (mVisibleProperty != nullptr)
        mVisibleProperty->ForgetListener(this);
    // The field is assigned before AddListener because the immediate notification goes through
    // parameterChanged, which ignores a parameter that is not yet stored here.
    mVisibleProperty = parameter;
    if (parameter != nullptr)
        parameter->AddListener(this, true);
}

}   // namespace Meruv
