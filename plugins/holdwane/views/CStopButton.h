// The Holdwane's large freeze button on the Freeze parameter.
#pragma once

#include "Meruv_ActionButton.h"

namespace Holdwane {

// A left press freezes while the button is held; a right press latches Freeze on or off and
// leaves it so at the release. Main thread (see Meruv_ActionButton).
class CStopButton : public Meruv_ActionButton
{
public:
    using Meruv_ActionButton::Meruv_ActionButton;

    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CStopButton"; }
};

}   // namespace Holdwane
