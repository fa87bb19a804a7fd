// The large filmstrip knob the Sibilo and Quietor editors place beside the shell's normal dials.
#pragma once

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {
class CBitmap;
class CView;
class CViewContainer;
}   // namespace Meruv

namespace CorvaneDial {

constexpr int kFrames = 128;

// A knob of the filmstrip's 128 frames with its top-left at (x, y), one frame in size, on the
// parameter and added to the container: snap to the middle (0.5 ± 0.1) when asked, fine drags ten
// times finer, one step per entry for a list parameter. Answers the knob, or null (nothing added)
// for a null parameter or filmstrip. Main thread.
Meruv::CView* add(Meruv::CViewContainer* container, Meruv::CBitmap* filmstrip, int x, int y,
                  Tarsis::ParameterProperty* parameter, bool snap);

}   // namespace CorvaneDial

namespace CorvaneDial {

// The 60 x 14 value box the shell's dials carry, at (x, y) on the parameter: a note-length box
// when beatTime, else a text box; added to the container. Null (nothing added) for a null
// container or parameter. Main thread.
Meruv::CView* addValueBox(Meruv::CViewContainer* container, int x, int y,
                          Tarsis::ParameterProperty* parameter, bool beatTime);

}   // namespace CorvaneDial
