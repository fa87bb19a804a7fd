// The demonstration editor driven by xdotool under Xvfb: the knob is turned, a menu item picked,
// text typed, a row of the data browser selected, renamed in place and the list scrolled; the toolkit's state
// is checked after each step and screenshots are written for a person to look at (x11-demo*.png in the test's
// build folder).
#include "X11DemoEditor.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <thread>

#include "CDataBrowser.h"
#include "CFrame.h"
#include "CKnob.h"
#include "COptionMenu.h"
#include "CTextEdit.h"
#include "CX11Frame.h"
#include "CX11Platform.h"
#include "CX11PopupMenu.h"
#include "X11TestSupport.h"

namespace Meruv::X11 {
namespace {

std::string screenshotPath(const char* name)
{
    const char* folder = std::getenv("TARSIS_SCREENSHOT_DIR");
    return std::string(folder != nullptr ? folder : ".") + "/" + name;
}

class X11DemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        CX11Platform::install();
        mEditor = std::make_unique<CX11DemoEditor>(0);
        ASSERT_TRUE(mEditor->isOpen());
        mId = Drive::windowId(window().window());
        tickFor(150);
    }
    void TearDown() override
    {
        mEditor.reset();
        CX11Platform::uninstall();
    }

    CX11Window& window() { return mEditor->getPlatformFrame()->getWindow(); }
    // Ticks the editor as its idle timer would, until done() or the time is up.
    bool tickUntil(const std::function<bool()>& done, int timeoutMs = 3000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            window().waitForEvents(10);
            mEditor->tick();
        }
        mEditor->tick();
        return true;
    }
    void tickFor(int milliseconds)
    {
        tickUntil([] { return false; }, milliseconds);
    }
    bool move(double x, double y)
    {
        return Drive::xdotool({"mousemove", "--window", mId, std::to_string(int(x)), std::to_string(int(y))});
    }
    uint32_t pixel(int x, int y) { return Drive::readPixel(window().display(), window().window(), x, y); }

    std::unique_ptr<CX11DemoEditor> mEditor;
    std::string mId;
};

TEST_F(X11DemoTest, KnobMenuTextAndListAnswerTheMouseAndKeyboard)
{
    // The frame is on screen: the panel colour around the controls.
    EXPECT_EQ(pixel(5, 5), 0x2e3440u);

    // Turn the knob: drag its handle round to the right (circular mode follows the pointer's angle).
    const CRect& knob = CX11DemoEditor::kKnobRect;
    const float knobBefore = mEditor->getKnob()->getValue();
    ASSERT_TRUE(move(knob.left + 15, knob.bottom - 15));
    ASSERT_TRUE(Drive::xdotool({"mousedown", "1"}));
    tickFor(60);
    for (const auto& [x, y] :
         {std::pair{knob.left + 10, knob.top + 40}, std::pair{knob.left + 40, knob.top + 5},
          std::pair{knob.right - 8, knob.top + 30}}) {
        ASSERT_TRUE(move(x, y));
        tickFor(40);
    }
    ASSERT_TRUE(Drive::xdotool({"mouseup", "1"}));
    tickFor(60);
    const float knobAfterDrag = mEditor->getKnob()->getValue();
    EXPECT_GT(knobAfterDrag, knobBefore + 0.2f);
    EXPECT_NE(mEditor->getStatus().find("Knob:"), std::string::npos);
    // And with the wheel: up turns it up.
    ASSERT_TRUE(Drive::xdotool({"click", "4"}));
    tickUntil([&] { return mEditor->getKnob()->getValue() != knobAfterDrag; }, 1000);
    EXPECT_GT(mEditor->getKnob()->getValue(), knobAfterDrag);

    // Open the menu and pick "Plate" (index 2): the menu opens below the control; while its loop
    // runs, xdotool goes on by itself and a screenshot of the open menu is taken.
    const CRect& menu = CX11DemoEditor::kMenuRect;
    const double plateY = menu.bottom + CX11PopupMenu::kPadding + 2.5 * CX11PopupMenu::kRowHeight;
    ASSERT_TRUE(move(menu.left + 30, menu.top + 10));
    Drive::AsyncTool picker = Drive::xdotoolAsync(
        {"sleep", "0.4", "mousemove", "--window", mId, std::to_string(int(menu.left + 30)),
         std::to_string(int(plateY)), "sleep", "0.6", "click", "1"});
    std::thread photographer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        Display* display = XOpenDisplay(nullptr);
        Drive::saveScreenshot(display, DefaultRootWindow(display), screenshotPath("x11-demo-menu.png"));
        XCloseDisplay(display);
    });
    ASSERT_TRUE(Drive::xdotool({"click", "1"}));
    const bool picked = tickUntil([&] { return mEditor->getMenu()->getValue() == 2.0f; });
    photographer.join();
    EXPECT_TRUE(picker.finish());
    ASSERT_TRUE(picked);
    EXPECT_EQ(mEditor->getStatus(), "Menu: Plate");

    // Type into the text edit: a click opens the field over it, Return takes the text.
    const CRect& text = CX11DemoEditor::kTextRect;
    ASSERT_TRUE(move(text.left + 20, text.top + 10));
    ASSERT_TRUE(Drive::xdotool({"click", "1"}));
    ASSERT_TRUE(tickUntil([&] { return mEditor->getPlatformFrame()->getTextField() != nullptr; }));
    tickFor(100);
    ASSERT_TRUE(Drive::xdotool({"type", "--delay", "15", "Warm Plate"}));
    tickFor(150);
    ASSERT_TRUE(Drive::xdotool({"key", "Return"}));
    ASSERT_TRUE(tickUntil([&] { return std::string(mEditor->getTextEdit()->getText()) == "Warm Plate"; }));
    EXPECT_EQ(mEditor->getPlatformFrame()->getTextField(), nullptr);
    EXPECT_EQ(mEditor->getStatus(), "Text: Warm Plate");

    // The data browser: a click selects a row (under a header one row high).
    const CRect& list = CX11DemoEditor::kListRect;
    auto rowY = [&](int row) {
        return list.top + 1 + CX11DemoEditor::kHeaderHeight + row * CX11DemoEditor::kRowHeight + 10;
    };
    ASSERT_TRUE(move(list.left + 30, rowY(3)));
    ASSERT_TRUE(Drive::xdotool({"click", "1"}));
    ASSERT_TRUE(tickUntil([&] { return mEditor->getList()->getSelectedRow() == 3; }));
    EXPECT_EQ(mEditor->getStatus(), "Row: Preset 04");

    // A double click on a name edits it in place; Return renames the preset.
    ASSERT_TRUE(move(list.left + 30, rowY(1)));
    tickFor(600);   // not a double click with the click before
    ASSERT_TRUE(Drive::xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    ASSERT_TRUE(tickUntil([&] { return mEditor->getPlatformFrame()->getTextField() != nullptr; }));
    tickFor(100);
    ASSERT_TRUE(Drive::xdotool({"type", "--delay", "15", "Bright Hall"}));
    ASSERT_TRUE(Drive::xdotool({"key", "Return"}));
    ASSERT_TRUE(tickUntil([&] { return mEditor->getRowName(1) == "Bright Hall"; }));
    EXPECT_EQ(mEditor->getStatus(), "Renamed: Bright Hall");

    // Scroll the list down with the wheel; the content glides over a few redraws.
    ASSERT_TRUE(move(list.left + 40, rowY(4)));
    EXPECT_EQ(mEditor->getList()->getScrollOffset().y, 0.0);
    ASSERT_TRUE(Drive::xdotool({"click", "--repeat", "4", "--delay", "30", "5"}));
    ASSERT_TRUE(tickUntil([&] { return mEditor->getList()->getScrollOffset().y != 0.0; }));
    tickFor(400);
    EXPECT_NE(mEditor->getList()->getScrollOffset().y, 0.0);

    ASSERT_TRUE(Drive::saveScreenshot(window().display(), window().window(), screenshotPath("x11-demo.png")));
}

}   // namespace
}   // namespace Meruv::X11
