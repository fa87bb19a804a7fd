// The menu the pop-up menu tests show.
#pragma once

#include "CX11PopupMenu.h"

namespace Meruv::X11 {

inline CX11MenuModel::Entry entry(const char* title, long flags = 0)
{
    CX11MenuModel::Entry made;
    made.title = title;
    made.flags = flags;
    return made;
}

// Alpha, Beta (disabled), separator, Group (title), Delta, More > (One, Two).
inline CX11MenuModel makeMenu()
{
    CX11MenuModel model;
    model.entries.push_back(entry("Alpha"));
    model.entries.push_back(entry("Beta", 0x01));
    model.entries.push_back(entry("", 0x08));
    model.entries.push_back(entry("Group", 0x02));
    model.entries.push_back(entry("Delta", 0x04));
    CX11MenuModel::Entry more = entry("More");
    more.submenu = std::make_unique<CX11MenuModel>();
    more.submenu->entries.push_back(entry("One"));
    more.submenu->entries.push_back(entry("Two"));
    model.entries.push_back(std::move(more));
    model.entries.back().keyText = "";
    return model;
}

}   // namespace Meruv::X11
