// CSweeplingPPChangingDial: attaching the parameter the switch chooses.
#include "CSweeplingPPChangingDial.h"

#include "ParameterProperty.h"

namespace Sweepling {

// The base starts without a parameter; its bipolar and snap arguments are placeholders that
// followSwitch replaces. With no switch, nothing would trigger that, so it is called directly and
// picks the first parameter.
CSweeplingPPChangingDial::CSweeplingPPChangingDial(const Meruv::CRect& rect, const char* name,
                                                   Meruv::CControlListener* listener, long tag,
                                                   const PARAM_INFO& first, const PARAM_INFO& second,
                                                   const PARAM_INFO& switchInfo)
    : CSweeplingDial(rect, name, listener, tag, nullptr, false, true), mFirst(first), mSecond(second),
      mSwitch(switchInfo)
{
    if (mSwitch.property != nullptr) {
        mSwitch.property->AddListener(this, true);
    } else {
        followSwitch();
    }
}

CSweeplingPPChangingDial::~CSweeplingPPChangingDial()
{
    if (mSwitch.property != nullptr) {
        mSwitch.property->ForgetListener(this);
    }
    // The knob base stops listening to the attached rate.
}

void CSweeplingPPChangingDial::followSwitch()
{
    const bool second = mSwitch.property != nullptr && mSwitch.property->getCurrentValue() > 0.5f;
    const PARAM_INFO& chosen = second ? mSecond : mFirst;
    // Attaches only on a real change, so repeated notifications of the same switch state do not
    // rebind the knob.
    if (chosen.property != mAttachedProperty) {
        setAttachedProperty(chosen.property);
    }
    // These settings belong to the chosen parameter and must change together with it, or the arc
    // would be drawn by the other one's rules.
    mBipolar = chosen.bipolar;
    mSteppedDisplay = chosen.steppedDisplay;
    setUseSnap(chosen.snap);
    renderValueText(chosen.property);
    setDirty(true);
}

void CSweeplingPPChangingDial::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter != nullptr && parameter == mSwitch.property) {
        // Rebinding touches state that drawing uses, so another thread only posts and the work is
        // done in applyPostedChanges.
        if (!isOwnerThread()) {
            postChange();
            return;
        }
        followSwitch();
        return;
    }
    CSweeplingDial::parameterChanged(parameter);
}

void CSweeplingPPChangingDial::applyPostedChanges()
{
    CSweeplingDial::applyPostedChanges();
    // A posted change does not say which parameter caused it, so the switch is read again too.
    // Coming last, it leaves the text of the chosen parameter.
    followSwitch();
}

}   // namespace Sweepling
