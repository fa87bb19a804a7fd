// How a control reports to its owner (usually the editor view).
#pragma once

namespace Meruv {

class CControl;

// Main thread. valueChanged follows every user change of a control's value; the listener decides
// what the change means (in the editors: writing the bound parameter). controlBeginEdit and
// controlEndEdit bracket a user's gesture; controlModifierClicked is asked before a click with a
// modifier reaches the control and takes the click when it answers non-zero.
class CControlListener
{
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual long controlModifierClicked(CControl*, long) { return 0; }
    virtual void controlBeginEdit(CControl*) {}
    virtual void controlEndEdit(CControl*) {}
};

}   // namespace Meruv
