// The filter views' pop-up menus.
#include "PrismelPopupMenu.h"

#include "CFrame.h"
#include "CMenuItem.h"
#include "COptionMenu.h"

#include <vector>

namespace Prismel {

// Builds a temporary menu, runs it and maps its current entry back to a position in titles. The
// items are collected in title order and compared by pointer, so two equal titles still give
// different answers.
int popUpMenu(Meruv::CFrame* frame, const Meruv::CRect& rect, std::initializer_list<const char*> titles)
{
    if (frame == nullptr) {
        return -1;
    }
    auto* menu = new Meruv::COptionMenu(rect, nullptr, 0, nullptr, nullptr, 0);
    menu->setFrame(frame);
    std::vector<Meruv::CMenuItem*> items;
    for (const char* title : titles) {
        items.push_back(menu->addEntry(title));
    }
    // Stays -1 when popUp fails or the current entry is a separator.
    int chosen = -1;
    if (menu->popUp()) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (menu->getCurrent() != nullptr && menu->getCurrent() == items[i] && !items[i]->isSeparator()) {
                chosen = int(i);
            }
        }
    }
    frame->setFocusView(nullptr);
    menu->forget();
    return chosen;
}

}   // namespace Prismel
