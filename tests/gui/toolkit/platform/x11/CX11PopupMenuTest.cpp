// The pop-up menu under Xvfb: chosen by mouse and keyboard, submenus, entries that cannot be
// chosen, dismissal; and its layout and texts without a display.
#include "CX11PopupMenu.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

#include "CX11Window.h"
#include "X11TestSupport.h"

namespace Meruv::X11 {
namespace {

CX11MenuModel::Entry entry(const char* title, long flags = 0)
{
    CX11MenuModel::Entry made;
    made.title = title;
    made.flags = flags;
    return made;
}

// Alpha, Beta (disabled), separator, Group (title), Delta, More > (One, Two).
CX11MenuModel makeMenu()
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
    EXPECT_EQ(layout.rows[3].top,
              CX11PopupMenu::kPadding + 2 * CX11PopupMenu::kRowHeight + CX11PopupMenu::kSeparatorHeight);
    EXPECT_EQ(layout.height, int(layout.rows.back().bottom) + CX11PopupMenu::kPadding);
    // The widest title is the indented "Group": 50 + 12, with the check and arrow columns.
    EXPECT_EQ(layout.width, 22 + 62 + 22);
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
    const Case cases[] = {{2, 0, "1 Hall"},   {3, 0, "01 Hall"}, {3, 1, "02 Hall"},
                          {4, 9, "010 Hall"}, {1, 0, "Hall"},    {0, 5, "Hall"}};
    for (const Case& c : cases)
        EXPECT_EQ(CX11PopupMenu::prefixedTitle(c.mode, c.index, "Hall"), c.expected) << c.mode;

    EXPECT_EQ(CX11PopupMenu::keyLabel("S", 0x20), "Ctrl+S");
    EXPECT_EQ(CX11PopupMenu::keyLabel("Z", 0x20 | 0x10), "Ctrl+Shift+Z");
    EXPECT_EQ(CX11PopupMenu::keyLabel("X", 0x40 | 0x80), "Alt+Super+X");
    EXPECT_EQ(CX11PopupMenu::keyLabel("", 0x20), "");

    const CX11MenuModel model = makeMenu();
    const bool selectable[] = {true, false, false, false, true, true};
    for (size_t i = 0; i < model.entries.size(); ++i)
        EXPECT_EQ(CX11PopupMenu::isSelectable(model.entries[i]), selectable[i]) << i;
}

class CX11PopupMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(mWindow.open(0, 100, 100, 300, 200));
        Drive::pumpFor(mWindow, 100);
        mLayout = CX11PopupMenu::layout(mModel, int(mAnchor.width()), nullptr);
    }

    // Where row `row` of the top level lies, in editor-window pixels (the menu opens below the
    // control, at its left).
    std::vector<std::string> rowPoint(int row, int dx = 20) const
    {
        const CRect& rect = mLayout.rows[size_t(row)];
        return {std::to_string(int(mAnchor.left) + dx),
                std::to_string(int(mAnchor.bottom + (rect.top + rect.bottom) / 2))};
    }
    std::vector<std::string> moveTo(int row, int dx = 20) const
    {
        std::vector<std::string> arguments{"mousemove", "--window", Drive::windowId(mWindow.window())};
        for (const std::string& value : rowPoint(row, dx))
            arguments.push_back(value);
        return arguments;
    }
    // Runs the menu while xdotool plays the steps (each a list of arguments, 0.15 s apart).
    CX11PopupMenu::Choice runWith(const std::vector<std::vector<std::string>>& steps, bool popUpStyle = false,
                                  int current = -1)
    {
        std::vector<std::string> script{"sleep", "0.4"};
        for (const auto& step : steps) {
            script.insert(script.end(), step.begin(), step.end());
            script.insert(script.end(), {"sleep", "0.15"});
        }
        Drive::AsyncTool tool = Drive::xdotoolAsync(script);
        CX11PopupMenu menu;
        const CX11PopupMenu::Choice choice = menu.run(mWindow, mModel, mAnchor, popUpStyle, current);
        EXPECT_TRUE(tool.finish());
        EXPECT_TRUE(menu.openWindows().empty());
        return choice;
    }

    CX11Window mWindow;
    CX11MenuModel mModel = makeMenu();
    CRect mAnchor{20, 20, 140, 40};
    CX11PopupMenu::Layout mLayout;
};

TEST_F(CX11PopupMenuTest, AClickOnAnEntryChoosesIt)
{
    const CX11PopupMenu::Choice choice = runWith({moveTo(4), {"click", "1"}});
    EXPECT_EQ(choice.menu, &mModel);
    EXPECT_EQ(choice.index, 4);
}

TEST_F(CX11PopupMenuTest, DisabledAndTitleEntriesCannotBeChosen)
{
    const CX11PopupMenu::Choice choice = runWith(
        {moveTo(1), {"click", "1"}, moveTo(3), {"click", "1"}, moveTo(2), {"click", "1"}, {"key", "Escape"}});
    EXPECT_EQ(choice.menu, nullptr);
}

TEST_F(CX11PopupMenuTest, AnEntryOfASubmenuIsChosenInTheSubmenu)
{
    // Rest on "More", then go right into the submenu's second row.
    std::vector<std::string> intoSubmenu = moveTo(5, int(mLayout.width) + 20);
    intoSubmenu.back() = std::to_string(std::stoi(intoSubmenu.back()) + CX11PopupMenu::kRowHeight);
    const CX11PopupMenu::Choice choice = runWith({moveTo(5), intoSubmenu, {"click", "1"}});
    EXPECT_EQ(choice.menu, mModel.entries[5].submenu.get());
    EXPECT_EQ(choice.index, 1);
}

TEST_F(CX11PopupMenuTest, KeyboardAndDismissal)
{
    // Down from Alpha skips the disabled entry, the separator and the title.
    CX11PopupMenu::Choice choice = runWith({{"key", "Down", "Down", "Return"}});
    EXPECT_EQ(choice.menu, &mModel);
    EXPECT_EQ(choice.index, 4);
    // Into the submenu with Right, its first entry with Return.
    choice = runWith({{"key", "Up", "Right", "Return"}});
    EXPECT_EQ(choice.menu, mModel.entries[5].submenu.get());
    EXPECT_EQ(choice.index, 0);
    // A click outside the menu chooses nothing.
    choice =
        runWith({{"mousemove", "--window", Drive::windowId(mWindow.window()), "280", "5"}, {"click", "1"}});
    EXPECT_EQ(choice.menu, nullptr);
    // A pop-up menu opens with the current entry over the control: a click there takes it.
    choice = runWith(
        {{"mousemove", "--window", Drive::windowId(mWindow.window()), "60", "30"}, {"click", "1"}}, true, 4);
    EXPECT_EQ(choice.menu, &mModel);
    EXPECT_EQ(choice.index, 4);
}

}   // namespace
}   // namespace Meruv::X11
