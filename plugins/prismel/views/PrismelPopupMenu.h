// The short pop-up menus of the Prismel's filter views.
#pragma once

#include "CRect.h"

#include <initializer_list>

namespace Meruv {
class CFrame;
}

namespace Prismel {

// Shows a menu of the titles ("-" gives a separator) at rect, in frame coordinates, and answers the
// position of the chosen entry (separators counted), or -1 when the menu was dismissed or there is
// no frame. The menu lives only for the call; the frame's focus, which the choice gives to the
// menu, is cleared before it goes. Main thread.
int popUpMenu(Meruv::CFrame* frame, const Meruv::CRect& rect, std::initializer_list<const char*> titles);

}   // namespace Prismel
