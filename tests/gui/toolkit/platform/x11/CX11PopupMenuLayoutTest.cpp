// Pop-up menu layout, number prefixes, key labels and what can be chosen, without a display.
#include "CX11PopupMenu.h"

#include <gtest/gtest.h>

#include "X11MenuFixture.h"

namespace Meruv::X11 {
namespace {

// Checks the pop-up menu's static helpers: row layout, number prefixes, key labels and which
// entries can be chosen. Text counts 10 units per character, so widths follow from title lengths
// alone. Both tests use the six-entry menu from makeMenu(), and their expected values depend on
// its order.
double tenPerCharacter(const std::string& text)
{
    return 10.0 * double(text.size());
}

TEST(CX11PopupMenuLayoutTest, RowsSeparatorsAndWidth)
{
    const CX11MenuModel model = makeMenu();
    const CX11PopupMenu::Layout layout = CX11PopupMenu::layout(model, 50, &tenPerCharacter);
    ASSERT_EQ(layout.rows.size(), 6u);
    EXPECT_EQ(layout.rows[0].top, CX11PopupMenu::kPadding);
    EXPECT_EQ(layout.rows[2].height(), CX11PopupMenu::kSeparatorHeight);
    // Two normal rows and the separator lie above the fourth row.
    EXPECT_EQ(layout.rows[3].top,
              CX11PopupMenu::kPadding + 2 * CX11PopupMenu::kRowHeight + CX11PopupMenu::kSeparatorHeight);
    EXPECT_EQ(layout.height, int(layout.rows.back().bottom) + CX11PopupMenu::kPadding);
    // The widest title is the indented "Group": 50 + 12, with the check and arrow columns.
    EXPECT_EQ(layout.width, 22 + 62 + 22);
    // The content needs only 22 + 62 + 22 = 106, so the minimum of 300 wins.
    EXPECT_EQ(CX11PopupMenu::layout(model, 300, &tenPerCharacter).width,
              300);   // never narrower than the control
}

TEST(CX11PopupMenuLayoutTest, PrefixNumbersKeyLabelsAndWhatCanBeChosen)
{
    struct Case
    {
        long mode;
        int index;
        const char* expected;
    };
    // The number is index + 1, padded with zeros to mode - 1 digits: mode 4 and index 9 give
    // "010". Modes 0 and 1 add none.
    const Case cases[] = {{2, 0, "1 Hall"},   {3, 0, "01 Hall"}, {3, 1, "02 Hall"},
                          {4, 9, "010 Hall"}, {1, 0, "Hall"},    {0, 5, "Hall"}};
    for (const Case& c : cases)
        EXPECT_EQ(CX11PopupMenu::prefixedTitle(c.mode, c.index, "Hall"), c.expected) << c.mode;

    EXPECT_EQ(CX11PopupMenu::keyLabel("S", 0x20), "Ctrl+S");
    // The label has a fixed modifier order, Ctrl before Shift.
    EXPECT_EQ(CX11PopupMenu::keyLabel("Z", 0x20 | 0x10), "Ctrl+Shift+Z");
    EXPECT_EQ(CX11PopupMenu::keyLabel("X", 0x40 | 0x80), "Alt+Super+X");
    // Without a key the modifiers alone give no label.
    EXPECT_EQ(CX11PopupMenu::keyLabel("", 0x20), "");

    const CX11MenuModel model = makeMenu();
    // One flag per entry, in menu order. The last entry opens a submenu and still counts as
    // selectable.
    const bool selectable[] = {true, false, false, false, true, true};
    for (size_t i = 0; i < model.entries.size(); ++i)
        EXPECT_EQ(CX11PopupMenu::isSelectable(model.entries[i]), selectable[i]) << i;
}

}   // namespace
}   // namespace Meruv::X11
