// The pop-up menu under Xvfb: chosen by mouse and keyboard, submenus, entries that cannot be
// chosen, dismissal.
#include "CX11PopupMenu.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "CX11Window.h"
#include "X11MenuFixture.h"
#include "X11TestSupport.h"

namespace Meruv::X11 {
namespace {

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
    // Held from the click that opened the menu, dragged onto an entry and released there: chosen.
    ASSERT_TRUE(Drive::xdotool({"mousemove", "--window", Drive::windowId(mWindow.window()), "60", "30"}));
    ASSERT_TRUE(Drive::xdotool({"mousedown", "1"}));
    choice = runWith({moveTo(0), {"mouseup", "1"}});
    EXPECT_EQ(choice.menu, &mModel);
    EXPECT_EQ(choice.index, 0);
    // The quick release of the opening click chooses nothing, even over an entry.
    ASSERT_TRUE(Drive::xdotool({"mousemove", "--window", Drive::windowId(mWindow.window()), "60", "30"}));
    ASSERT_TRUE(Drive::xdotool({"mousedown", "1"}));
    {
        Drive::AsyncTool tool =
            Drive::xdotoolAsync({"sleep", "0.1", "mouseup", "1", "sleep", "0.5", "key", "Escape"});
        CX11PopupMenu menu;
        choice = menu.run(mWindow, mModel, mAnchor, true, 0);   // entry 0 lies under the pointer
        EXPECT_TRUE(tool.finish());
        EXPECT_EQ(choice.menu, nullptr);
    }
    // A pop-up menu opens with the current entry over the control: a click there takes it.
    choice = runWith(
        {{"mousemove", "--window", Drive::windowId(mWindow.window()), "60", "30"}, {"click", "1"}}, true, 4);
    EXPECT_EQ(choice.menu, &mModel);
    EXPECT_EQ(choice.index, 4);
}

// Another client holds the pointer or the keyboard: the menu cannot take it, so it closes at once
// and chooses nothing instead of waiting for clicks it will never see.
TEST_F(CX11PopupMenuTest, AMenuThatCannotGrabClosesAtOnce)
{
    for (const bool pointer : {true, false}) {
        SCOPED_TRACE(pointer ? "pointer held" : "keyboard held");
        Display* other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        const Window root = DefaultRootWindow(other);
        if (pointer)
            ASSERT_EQ(XGrabPointer(other, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                   None, CurrentTime),
                      GrabSuccess);
        else
            ASSERT_EQ(XGrabKeyboard(other, root, False, GrabModeAsync, GrabModeAsync, CurrentTime),
                      GrabSuccess);
        XSync(other, False);

        const auto start = std::chrono::steady_clock::now();
        CX11PopupMenu menu;
        const CX11PopupMenu::Choice choice = menu.run(mWindow, mModel, mAnchor, false, 0);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(choice.menu, nullptr);
        EXPECT_TRUE(menu.openWindows().empty());
        EXPECT_LT(took, std::chrono::seconds(2));
        XCloseDisplay(other);
    }
}

// Someone else destroys or unmaps the menu's window while it runs: the loop ends.
TEST_F(CX11PopupMenuTest, AMenuWindowTakenAwayFromOutsideEndsTheMenu)
{
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "unmapped");
        std::atomic<bool> finished{false};
        std::thread outsider([&] {
            Display* other = XOpenDisplay(nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            // The menu was raised last: it is the topmost child of the root.
            Window rootReturn = 0;
            Window parentReturn = 0;
            Window* children = nullptr;
            unsigned count = 0;
            XQueryTree(other, DefaultRootWindow(other), &rootReturn, &parentReturn, &children, &count);
            if (count > 0) {
                if (destroy)
                    XDestroyWindow(other, children[count - 1]);
                else
                    XUnmapWindow(other, children[count - 1]);
            }
            if (children != nullptr)
                XFree(children);
            XSync(other, False);
            // Never leave the test hanging if the menu misses it.
            for (int wait = 0; wait < 40 && !finished; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!finished)
                Drive::xdotool({"key", "Escape"});
            XCloseDisplay(other);
        });
        const auto start = std::chrono::steady_clock::now();
        CX11PopupMenu menu;
        const CX11PopupMenu::Choice choice = menu.run(mWindow, mModel, mAnchor, false, 0);
        const auto took = std::chrono::steady_clock::now() - start;
        finished = true;
        outsider.join();
        EXPECT_EQ(choice.menu, nullptr);
        EXPECT_TRUE(menu.openWindows().empty());
        EXPECT_LT(took, std::chrono::milliseconds(1500));
    }
}

}   // namespace
}   // namespace Meruv::X11
