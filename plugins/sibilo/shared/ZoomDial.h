// The small labelled knob with which the Sibilo and Quietor editors zoom their scopes.
#pragma once

#include "CColor.h"
#include "CRect.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {
class CView;
class CViewContainer;
}   // namespace Meruv

namespace ZoomDial {

// A mini knob over size on the editor's view setting: its name (label) drawn left-aligned in
// labelColor at 10 pt, no value text, a 12 x 12 knob knobOffsetX pixels right of and 4 below the
// top-left corner, tagged with the setting's numeric ID; added visible to the container. Answers
// it, or null for a null container or setting. Main thread.
Meruv::CView* add(Meruv::CViewContainer* container, const Meruv::CRect& size,
                  Tarsis::ParameterProperty* setting, const char* label, Meruv::CColor labelColor,
                  double knobOffsetX);

}   // namespace ZoomDial
