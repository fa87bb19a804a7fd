// What the X11 pop-up menu shows for an option menu: titles with number prefixes, flags, key
// labels, submenus and the check style's mark on the current item.
#include "CX11OptionMenu.h"

#include <gtest/gtest.h>

#include "CMenuItem.h"
#include "COptionMenu.h"

namespace Meruv::X11 {
namespace {

TEST(CX11OptionMenuModelTest, ItemsBecomeEntriesInOrder)
{
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 100, 20), nullptr, 1, nullptr, nullptr, kCheckStyle);
    menu->addEntry("Room");
    menu->addEntry("Hall", -1, CMenuItem::kDisabled);
    menu->addSeparator();
    CMenuItem* save = menu->addEntry("Save");
    save->setKey("S", 0x20);
    COptionMenu* more = new COptionMenu(CRect(0, 0, 0, 0), nullptr, 2);
    more->addEntry("Spring");
    menu->addEntry(more, "More");
    more->forget();
    menu->setPrefixNumbers(3);
    menu->setValue(3.0f);

    CX11MenuModel model;
    CX11OptionMenu::buildModel(menu, model);
    EXPECT_EQ(model.owner, menu);
    ASSERT_EQ(model.entries.size(), 5u);
    EXPECT_EQ(model.entries[0].title, "01 Room");
    EXPECT_EQ(model.entries[1].title, "02 Hall");
    EXPECT_EQ(model.entries[1].flags & CMenuItem::kDisabled, CMenuItem::kDisabled);
    EXPECT_EQ(model.entries[2].flags & CMenuItem::kSeparator, CMenuItem::kSeparator);
    EXPECT_EQ(model.entries[3].title, "04 Save");
    EXPECT_EQ(CX11PopupMenu::keyLabel(model.entries[3].keyText, model.entries[3].keyModifiers), "Ctrl+S");
    // The check style marks the current item alone.
    EXPECT_EQ(model.entries[3].flags & CMenuItem::kChecked, CMenuItem::kChecked);
    EXPECT_EQ(model.entries[0].flags & CMenuItem::kChecked, 0);
    ASSERT_NE(model.entries[4].submenu, nullptr);
    EXPECT_EQ(model.entries[4].submenu->owner, more);
    EXPECT_EQ(model.entries[4].submenu->entries[0].title, "Spring");

    // Without a frame the menu cannot open.
    CX11OptionMenu runner(nullptr);
    const COptionMenuChoice choice = runner.openMenu(menu);
    EXPECT_EQ(choice.menu, nullptr);
    EXPECT_EQ(choice.index, 0);
    menu->forget();
}

}   // namespace
}   // namespace Meruv::X11
