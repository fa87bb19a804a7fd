// Runs an option menu as the X11 pop-up menu.
#pragma once

#include "CX11PopupMenu.h"
#include "IPlatformOptionMenu.h"

namespace Meruv {
namespace X11 {

class CX11Frame;

// Made by the X11 platform frame for one pop-up (the caller forgets it afterwards). Main thread.
class CX11OptionMenu : public IPlatformOptionMenu
{
public:
    explicit CX11OptionMenu(CX11Frame* frame);
    ~CX11OptionMenu() override;

    // Shows the menu's items (with their number prefixes, and the current item checked under the
    // check style) below the control, or over it with the current item under the pop-up style.
    // When an item is chosen, the menu it was chosen in gets its index as value.
    COptionMenuChoice openMenu(COptionMenu* menu) override;

    // The model shown for a menu (public for tests).
    static void buildModel(COptionMenu* menu, CX11MenuModel& model);

private:
    CX11Frame* mFrame;   // counted: the frame stays while the menu runs
};

}   // namespace X11
}   // namespace Meruv
