// Message box layout: line breaking and button places, measured with a fixed-width stand-in.
#include "CX11MessageBox.h"

#include <gtest/gtest.h>

namespace Meruv::X11 {
namespace {

// Checks the message box's line breaking and button geometry with a measure of 8 units per
// character, so expected widths can be worked out by hand and depend on no font. The first two
// tests call the static wrap() and layout() functions directly. The last one runs a real box
// against a display that cannot be opened and expects the default answer.
double eightPerCharacter(const std::string& text)
{
    return 8.0 * double(text.size());
}

TEST(CX11MessageBoxLayoutTest, WrapsAtSpacesAndNewlines)
{
    struct Case
    {
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    // "one two" is 7 characters, 56 wide: it fits in 64 but not in 55, where each word gets its
    // own line. The 21-letter word is 168 wide and is kept whole even at width 40. Empty text
    // still gives one empty line, and a trailing newline adds one.
    const Case cases[] = {
        {"", 100, {""}},
        {"short", 100, {"short"}},
        {"one two three", 64, {"one two", "three"}},   // "one two" is 56 wide
        {"one two three", 55, {"one", "two", "three"}},
        {"averyveryverylongword x", 40, {"averyveryverylongword", "x"}},   // a long word stands alone
        {"first\nsecond line", 400, {"first", "second line"}},
        {"ends\n", 400, {"ends", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CX11MessageBox::wrap(c.text, c.width, eightPerCharacter), c.lines) << c.text;
}

TEST(CX11MessageBoxLayoutTest, FirstButtonIsRightmostAndButtonsSitAtTheBottom)
{
    MacOS::AlertRequest request;
    request.message = "Save changes?";
    request.informativeText = "The preset was changed.";
    request.buttons = {"Save", "Don't Save", "Cancel"};
    // The adapter ignores the bool, so message and informative text measure alike.
    const CX11MessageBox::Layout layout = CX11MessageBox::layout(
        request, [](const std::string& text, bool) { return eightPerCharacter(text); });

    ASSERT_EQ(layout.buttons.size(), 3u);
    EXPECT_EQ(layout.width, CX11MessageBox::kWidth);
    EXPECT_EQ(layout.buttons[0].right, CX11MessageBox::kWidth - CX11MessageBox::kPadding);
    // "Save" would need 4 * 8 + 28 = 60, which is raised to the minimum of 84.
    EXPECT_EQ(layout.buttons[0].width(), 84.0);    // the narrowest button
    EXPECT_EQ(layout.buttons[1].width(), 108.0);   // 10 characters + 28
    // Later buttons run leftwards, each 10 away from the one before.
    EXPECT_EQ(layout.buttons[1].right, layout.buttons[0].left - 10.0);
    EXPECT_EQ(layout.buttons[2].right, layout.buttons[1].left - 10.0);
    for (const CRect& button : layout.buttons)
        EXPECT_EQ(button.bottom, layout.height - CX11MessageBox::kPadding);
    EXPECT_EQ(layout.messageLines, std::vector<std::string>{"Save changes?"});
    EXPECT_EQ(layout.informativeLines, std::vector<std::string>{"The preset was changed."});

    // No buttons asked for: one "OK".
    request.buttons.clear();
    const CX11MessageBox::Layout plain = CX11MessageBox::layout(
        request, [](const std::string& text, bool) { return eightPerCharacter(text); });
    EXPECT_EQ(plain.buttonTitles, std::vector<std::string>{"OK"});
}

TEST(CX11MessageBoxLayoutTest, WithoutADisplayAnswersTheDefaultButton)
{
    const char* saved = std::getenv("DISPLAY");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string savedDisplay = saved != nullptr ? saved : "";
    setenv("DISPLAY", ":987", 1);
    MacOS::AlertRequest request;
    request.message = "No display";
    request.buttons = {"OK", "Cancel"};
    CX11MessageBox box;
    // EXPECT rather than ASSERT lets the test go on after a failure, so DISPLAY is restored for
    // later tests in this process.
    EXPECT_EQ(box.runAlert(request), 0);
    EXPECT_EQ(box.lastWindow(), 0u);
    if (saved != nullptr)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}   // namespace
}   // namespace Meruv::X11
