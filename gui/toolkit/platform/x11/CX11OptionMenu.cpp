// The option menu's items turned into the pop-up menu's model, and the run.
#include "CX11OptionMenu.h"

#include "CFrame.h"
#include "COptionMenu.h"
#include "CX11Frame.h"

namespace Meruv {
namespace X11 {

// Turns a COptionMenu and its submenus into the plain model that CX11PopupMenu shows, runs the
// pop-up and writes the choice back as the menu's value. Each model carries a pointer to the menu
// it came from, which is how a choice in a submenu finds its way to the right control. The frame
// is held by a reference from construction to destruction.
CX11OptionMenu::CX11OptionMenu(CX11Frame* frame) : mFrame(frame)
{
    if (mFrame != nullptr)
        mFrame->remember();
}

CX11OptionMenu::~CX11OptionMenu()
{
    if (mFrame != nullptr)
        mFrame->forget();
}

// Makes one entry per item in the same order, so a chosen row is also the item's index; submenus
// are converted by recursion.
void CX11OptionMenu::buildModel(COptionMenu* menu, CX11MenuModel& model)
{
    model.owner = menu;
    model.entries.clear();
    const std::vector<CMenuItem*>& items = menu->getItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const CMenuItem* item = items[i];
        CX11MenuModel::Entry entry;
        entry.title = CX11PopupMenu::prefixedTitle(menu->getPrefixNumbers(), int(i),
                                                   item->getTitle() != nullptr ? item->getTitle() : "");
        entry.flags = item->getFlags();
        if (item->getKey() != nullptr)
            entry.keyText = item->getKey();
        entry.keyModifiers = item->getKeyModifiers();
        if (item->getSubmenu() != nullptr) {
            entry.submenu = std::make_unique<CX11MenuModel>();
            buildModel(item->getSubmenu(), *entry.submenu);
        }
        model.entries.push_back(std::move(entry));
    }
    // The check style marks the current item alone (unless several may be checked).
    const long style = menu->getStyle();
    const long current = long(menu->getValue());
    // A value outside the items, such as -1, checks nothing.
    if ((style & kCheckStyle) != 0 && (style & kMultipleCheckStyle) == 0 && current >= 0 &&
        size_t(current) < model.entries.size())
        model.entries[size_t(current)].flags |= CMenuItem::kChecked;
}

COptionMenuChoice CX11OptionMenu::openMenu(COptionMenu* menu)
{
    COptionMenuChoice result;
    // The platform frame can outlive its CFrame, which detachFrame() sets to null; an empty choice
    // is returned then.
    if (menu == nullptr || mFrame == nullptr || mFrame->getFrame() == nullptr || !mFrame->isOpen())
        return result;
    // Must live until the end of this method, as the choice points into it.
    CX11MenuModel model;
    buildModel(menu, model);

    // The control's rectangle in window pixels.
    CPoint topLeft(menu->getViewSize().left, menu->getViewSize().top);
    menu->localToFrame(topLeft);
    mFrame->getFrame()->convertPluginToWorld(topLeft);
    const CRect anchor(topLeft.x, topLeft.y, topLeft.x + menu->getViewSize().width(),
                       topLeft.y + menu->getViewSize().height());

    CX11PopupMenu popup;
    const CX11PopupMenu::Choice choice = popup.run(
        mFrame->getWindow(), model, anchor, (menu->getStyle() & kPopupStyle) != 0, int(menu->getValue()));
    // Dismissed without a choice: no value is touched.
    if (choice.menu == nullptr)
        return result;
    // Undoes the conversion to an untyped owner in buildModel; for a submenu's entry this is the
    // submenu, not the menu passed in.
    COptionMenu* chosen = static_cast<COptionMenu*>(const_cast<void*>(choice.menu->owner));
    chosen->setValue(float(choice.index));
    result.menu = chosen;
    result.index = choice.index;
    return result;
}

}   // namespace X11
}   // namespace Meruv
