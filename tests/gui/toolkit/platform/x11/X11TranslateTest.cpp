// Key, modifier, button, wheel and cursor tables of the X11 backend, and double-click counting.
#include "X11Translate.h"
#include "CX11ClickCounter.h"

#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

namespace Meruv::X11 {
namespace {

TEST(X11TranslateTest, KeysBecomeVirtualKeysOrCharacters)
{
    struct Case
    {
        unsigned long keySym;
        unsigned long keypadSym;
        int64_t character;
        uint8_t virtualKey;
    };
    const Case cases[] = {
        {XK_Up, 0, 0, 12},
        {XK_Down, 0, 0, 14},
        {XK_Left, 0, 0, 11},
        {XK_Right, 0, 0, 13},
        {XK_F1, 0, 0, 40},
        {XK_F12, 0, 0, 51},
        {XK_Insert, 0, 0, 21},
        {XK_Delete, 0, 0, 22},
        {XK_Home, 0, 0, 10},
        {XK_End, 0, 0, 9},
        {XK_Page_Up, 0, 0, 15},
        {XK_Page_Down, 0, 0, 16},
        {XK_BackSpace, 0, 0, 1},
        {XK_Tab, 0, 0, 2},
        {XK_ISO_Left_Tab, 0, 0, 2},
        {XK_Return, 0, 0, 4},
        {XK_Escape, 0, 0, 6},
        {XK_space, 0, 0, 7},
        {XK_Pause, 0, 0, 5},
        {XK_Print, 0, 0, 18},
        {XK_Help, 0, 0, 23},
        // The digit 5 on the main keyboard is a character; keypad 5 is virtual key 29 with or
        // without Num Lock (KP_Begin is keypad 5 with the lock off).
        {XK_5, 0, '5', 0},
        {XK_KP_5, XK_KP_5, 0, 29},
        {XK_KP_Begin, XK_KP_5, 0, 29},
        {XK_KP_0, XK_KP_0, 0, 24},
        {XK_KP_7, XK_KP_7, 0, 31},
        {XK_KP_8, XK_KP_8, 0, 32},
        {XK_KP_9, XK_KP_9, 0, 33},
        {XK_KP_Enter, 0, 0, 19},
        {XK_KP_Add, 0, 0, 35},
        {XK_KP_Subtract, 0, 0, 37},
        {XK_KP_Multiply, 0, 0, 34},
        {XK_KP_Divide, 0, 0, 39},
        {XK_KP_Delete, XK_KP_Decimal, 0, 38},
        {XK_a, 0, 'a', 0},
        {XK_A, 0, 'A', 0},
        {XK_eacute, 0, 0xe9, 0},
        {0x010020ac, 0, 0x20ac, 0},   // the euro sign as a Unicode symbol
        {0x0101f600, 0, 0, 0},        // outside the basic plane: no single code unit
        {XK_Shift_L, 0, 0, 0},        // a modifier alone is neither
    };
    for (const Case& c : cases) {
        const TranslatedKey key = translateKey(c.keySym, c.keypadSym, 0);
        EXPECT_EQ(key.character, c.character) << std::hex << c.keySym;
        EXPECT_EQ(key.virtualKey, c.virtualKey) << std::hex << c.keySym;
        EXPECT_EQ(key.modifiers, 0) << std::hex << c.keySym;
    }
}

TEST(X11TranslateTest, ModifiersFollowTheLinuxKeyboard)
{
    struct Case
    {
        unsigned state;
        uint8_t keyModifiers;
        int64_t buttonModifiers;
    };
    // Ctrl stands for command, Alt for option, Super for control; the lock keys count for nothing.
    const Case cases[] = {
        {0, 0, 0},
        {ShiftMask, 0x01, 0x10},
        {ControlMask, 0x04, 0x20},
        {Mod1Mask, 0x02, 0x40},
        {Mod4Mask, 0x08, 0x80},
        {LockMask | Mod2Mask, 0, 0},
        {ShiftMask | ControlMask | Mod1Mask | Mod4Mask, 0x0f, 0xf0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyModifiersOfState(c.state), c.keyModifiers) << c.state;
        EXPECT_EQ(modifierBitsOfState(c.state), c.buttonModifiers) << c.state;
        EXPECT_EQ(buttonWordOfState(c.state), c.buttonModifiers) << c.state;
    }
    // A key keeps its character or virtual key and carries the modifiers.
    const TranslatedKey commandA = translateKey(XK_a, 0, ControlMask);
    EXPECT_EQ(commandA.character, 'a');
    EXPECT_EQ(commandA.modifiers, 0x04);
    const TranslatedKey shiftTab = translateKey(XK_ISO_Left_Tab, 0, ShiftMask);
    EXPECT_EQ(shiftTab.virtualKey, 2);
    EXPECT_EQ(shiftTab.modifiers, 0x01);
}

TEST(X11TranslateTest, HeldButtonsAndButtonNumbers)
{
    EXPECT_EQ(buttonWordOfState(Button1Mask), 0x02);
    EXPECT_EQ(buttonWordOfState(Button2Mask), 0x04);
    EXPECT_EQ(buttonWordOfState(Button3Mask), 0x08);
    EXPECT_EQ(buttonWordOfState(Button1Mask | ControlMask), 0x22);

    const int64_t bits[] = {0, 0x02, 0x04, 0x08, 0, 0, 0, 0, 0x100, 0x200, 0};
    for (unsigned button = 0; button < std::size(bits); ++button)
        EXPECT_EQ(buttonBitOfButton(button), bits[button]) << button;
}

TEST(X11TranslateTest, WheelButtons)
{
    struct Case
    {
        unsigned button;
        bool isWheel;
        int32_t axis;
        float distance;
    };
    const Case cases[] = {
        {4, true, 1, 1.0f},  {5, true, 1, -1.0f}, {6, true, 0, 1.0f},
        {7, true, 0, -1.0f}, {1, false, 0, 0.0f}, {8, false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        int32_t axis = -1;
        float distance = 0.0f;
        ASSERT_EQ(wheelOfButton(c.button, axis, distance), c.isWheel) << c.button;
        if (c.isWheel) {
            EXPECT_EQ(axis, c.axis) << c.button;
            EXPECT_EQ(distance, c.distance) << c.button;
        }
    }
}

TEST(X11TranslateTest, CursorShapes)
{
    const std::pair<int32_t, unsigned> cases[] = {
        {0, XC_left_ptr},
        {2, XC_sb_h_double_arrow},
        {3, XC_sb_v_double_arrow},
        {4, XC_crosshair},
        {8, XC_circle},
        {9, XC_hand2},
        {1, XC_left_ptr},
        {-5, XC_left_ptr},
    };
    for (const auto& [type, glyph] : cases)
        EXPECT_EQ(cursorGlyphOfType(type), glyph) << type;
}

TEST(X11ClickCounterTest, DoubleClickNeedsSameButtonWithin500MsAnd4Pixels)
{
    struct Case
    {
        unsigned button;
        int x;
        int y;
        uint32_t timeMs;
        int expectedCount;
    };
    // One long sequence; each press is judged against the one before it.
    const Case cases[] = {
        {1, 10, 10, 1000, 1},       {1, 14, 6, 1500, 2},   // 500 ms and 4 px: still the series
        {1, 14, 6, 1700, 3},                               // a triple click is a double click too
        {1, 19, 6, 1800, 1},                               // 5 px away
        {1, 19, 6, 2301, 1},                               // 501 ms later
        {3, 19, 6, 2400, 1},                               // another button
        {1, 19, 6, 2500, 1},        {1, 19, 6, 2900, 2},
        {1, 19, 6, 0xfffffff0u, 1}, {1, 19, 6, 0x00000100u, 2},   // the server clock wrapped: 272 ms apart
    };
    CX11ClickCounter counter;
    for (const Case& c : cases)
        EXPECT_EQ(counter.press(c.button, c.x, c.y, c.timeMs), c.expectedCount) << c.timeMs;
}

}   // namespace
}   // namespace Meruv::X11
