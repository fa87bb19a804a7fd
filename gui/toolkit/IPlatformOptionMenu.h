// A pop-up menu run by the platform for an option menu.
#pragma once

#include <cstdint>

#include "CBaseObject.h"

namespace Meruv {

class COptionMenu;

// The menu in which an item was chosen (the option menu or one of its submenus) and the item's
// index there; (null, 0) when nothing was chosen.
struct COptionMenuChoice
{
    COptionMenu* menu = nullptr;
    int32_t index = 0;
};

// Made by the platform frame (IFrame::createOptionMenu) for one pop-up; the caller forgets it
// afterwards. Main thread; openMenu runs until the user chooses or dismisses the menu.
class IPlatformOptionMenu : public CBaseObject
{
public:
    // Shows the menu; when an item was chosen, sets the chosen menu's value to its index.
    virtual COptionMenuChoice openMenu(COptionMenu* menu) = 0;
};

}   // namespace Meruv
