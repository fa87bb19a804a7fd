// Editing in the X11 text field without a window: selection, caret, UTF-8 and the length limit.
#include "CX11TextField.h"

#include <gtest/gtest.h>

#include "CX11Window.h"
#include "MeruvKeyCode.h"
#include "X11TextEditCallbackStub.h"

namespace Meruv::X11 {
namespace {

struct Key
{
    int64_t character;
    uint8_t virtualKey;
    uint8_t modifiers;
};

constexpr Key kBack{0, kVirtualKeyBack, 0};
constexpr Key kDelete{0, kVirtualKeyDelete, 0};
constexpr Key kLeft{0, kVirtualKeyLeft, 0};
constexpr Key kRight{0, kVirtualKeyRight, 0};
constexpr Key kHome{0, kVirtualKeyHome, 0};
constexpr Key kEnd{0, kVirtualKeyEnd, 0};
constexpr Key kSelectAll{'a', 0, kKeyModifierCommand};

Key character(int64_t c)
{
    return Key{c, 0, 0};
}

TEST(CX11TextFieldEditTest, KeysEditTheText)
{
    struct Case
    {
        const char* start;
        std::vector<Key> keys;
        const char* expected;
        size_t caret;
    };
    const Case cases[] = {
        {"Hello", {character('X')}, "X", 1},   // the whole text starts selected
        {"Hello", {kEnd, character('!')}, "Hello!", 6},
        {"Hello", {kHome, character('>')}, ">Hello", 1},
        {"Hello", {kEnd, kBack, kBack}, "Hel", 3},
        {"Hello", {kHome, kDelete}, "ello", 0},
        {"Hello", {kLeft, kBack}, "Hello", 0},   // Left collapses the selection at its start
        {"Hello", {kEnd, kLeft, kLeft, kBack}, "Helo", 2},
        {"Hello", {kEnd, Key{0, kVirtualKeySpace, 0}}, "Hello ", 6},
        {"Hello", {kRight, kLeft, kLeft, kDelete}, "Helo", 3},
        {"Hello", {kBack}, "", 0},
        {"Hello", {kEnd, kSelectAll, character('z')}, "z", 1},
        {"caf\xc3\xa9", {kEnd, kBack}, "caf", 3},   // a two-byte character goes at once
        {"caf\xc3\xa9", {kEnd, kLeft, kLeft, kRight}, "caf\xc3\xa9", 3},
        {"", {character(0xe9), character(0x20ac)}, "\xc3\xa9\xe2\x82\xac", 5},
        {"Hello", {kEnd, Key{'s', 0, kKeyModifierCommand}}, "Hello", 5},   // a shortcut types nothing
    };
    for (const Case& c : cases) {
        CX11Window closed;
        CTextEditCallbackStub callback;
        callback.text = c.start;
        CX11TextField field(nullptr, closed, &callback, nullptr);
        for (const Key& key : c.keys)
            field.applyKey(key.character, key.virtualKey, key.modifiers);
        EXPECT_EQ(field.text(), c.expected) << c.start;
        EXPECT_EQ(field.caret(), c.caret) << c.start;
        EXPECT_STREQ(field.getText(), c.expected) << c.start;
    }
}

TEST(CX11TextFieldEditTest, TextStaysWithin254BytesAndOnCharacterBoundaries)
{
    CX11Window closed;
    CTextEditCallbackStub callback;
    // 253 bytes and then a two-byte character that no longer fits whole.
    callback.text = std::string(253, 'a') + "\xc3\xa9" + "tail";
    CX11TextField field(nullptr, closed, &callback, nullptr);
    EXPECT_EQ(field.text(), std::string(253, 'a'));
    field.applyKey(0, kVirtualKeyEnd, 0);
    field.applyKey('b', 0, 0);
    EXPECT_EQ(field.text().size(), 254u);
    field.applyKey('c', 0, 0);   // full: swallowed
    EXPECT_EQ(field.text().size(), 254u);
    EXPECT_EQ(std::string(field.getText()).size(), 254u);
    EXPECT_FALSE(field.setText("other"));
    EXPECT_EQ(field.text().back(), 'b');
    // Keys that are not editing keys are left to the caller.
    EXPECT_FALSE(field.applyKey(0, kVirtualKeyTab, 0));
    EXPECT_FALSE(field.applyKey(0, kVirtualKeyUp, 0));
}

// Typed code points become UTF-8 of the right length; what is no character inserts nothing.
TEST(CX11TextFieldEditTest, CodePointsAboveTheBasicPlaneTakeFourBytes)
{
    struct Case
    {
        int64_t codePoint;
        const char* expected;
    };
    const Case cases[] = {
        {0x41, "A"},
        {0xe9, "\xc3\xa9"},
        {0x20ac, "\xe2\x82\xac"},
        {0x1f600, "\xf0\x9f\x98\x80"},
        {0x10ffff, "\xf4\x8f\xbf\xbf"},
        {0xd800, ""},
        {0x110000, ""},
    };
    for (const Case& c : cases) {
        CX11Window closed;
        CTextEditCallbackStub callback;
        callback.text = "";
        CX11TextField field(nullptr, closed, &callback, nullptr);
        field.applyKey(c.codePoint, 0, 0);
        EXPECT_EQ(field.text(), c.expected) << std::hex << c.codePoint;
    }
}

}   // namespace
}   // namespace Meruv::X11
