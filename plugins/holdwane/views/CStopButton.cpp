// The freeze button: the press's mouse button chooses momentary or latching.
#include "CStopButton.h"

#include "MouseEvents.h"

namespace Holdwane {

int64_t CStopButton::onMouseDown(const Meruv::CPoint& where, int64_t buttons)
{
    setKnobActionStyle((buttons & Meruv::kLButton) != 0 ? kMomentary : kToggle);
    return Meruv_ActionButton::onMouseDown(where, buttons);
}

}   // namespace Holdwane
