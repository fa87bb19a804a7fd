// A Sweepling dial that edits one of two parameters, chosen by a switch parameter.
#pragma once

#include "CSweeplingDial.h"

namespace Sweepling {

// In the editor: the LFO's "Speed" dial, on the free rate while sync is off and on the synced rate
// (with the stepped display) while it is on, so it always shows and edits the rate the LFO uses.
// Main thread; a switch notification from another thread is applied on the main thread.
class CSweeplingPPChangingDial : public CSweeplingDial
{
public:
    struct PARAM_INFO
    {
        Tarsis::ParameterProperty* property = nullptr;
        bool bipolar = false;
        bool steppedDisplay = false;
        bool snap = false;
    };

    CSweeplingPPChangingDial(const Meruv::CRect& rect, const char* name, Meruv::CControlListener* listener,
                             long tag, const PARAM_INFO& first, const PARAM_INFO& second,
                             const PARAM_INFO& switchInfo);
    ~CSweeplingPPChangingDial() override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

protected:
    void applyPostedChanges() override;

private:
    void followSwitch();

    PARAM_INFO mFirst;
    PARAM_INFO mSecond;
    PARAM_INFO mSwitch;
};

}   // namespace Sweepling
