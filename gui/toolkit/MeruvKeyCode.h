// One key event as the toolkit's views receive it.
#pragma once

#include <cstdint>

namespace Meruv {

// Virtual keys, numbered like the VST 2.4 virtual keys (0 = none).
enum MeruvVirtualKey : uint8_t
{
    kVirtualKeyNone = 0,
    kVirtualKeyBack = 1,
    kVirtualKeyTab = 2,
    kVirtualKeyClear = 3,
    kVirtualKeyReturn = 4,
    kVirtualKeyPause = 5,
    kVirtualKeyEscape = 6,
    kVirtualKeySpace = 7,
    kVirtualKeyNext = 8,
    kVirtualKeyEnd = 9,
    kVirtualKeyHome = 10,
    kVirtualKeyLeft = 11,
    kVirtualKeyUp = 12,
    kVirtualKeyRight = 13,
    kVirtualKeyDown = 14,
    kVirtualKeyPageUp = 15,
    kVirtualKeyPageDown = 16,
    kVirtualKeySelect = 17,
    kVirtualKeyPrint = 18,
    kVirtualKeyEnter = 19,
    kVirtualKeySnapshot = 20,
    kVirtualKeyInsert = 21,
    kVirtualKeyDelete = 22,
    kVirtualKeyHelp = 23,
    kVirtualKeyNumpad0 = 24,
    kVirtualKeyMultiply = 34,
    kVirtualKeyAdd = 35,
    kVirtualKeySeparator = 36,
    kVirtualKeySubtract = 37,
    kVirtualKeyDecimal = 38,
    kVirtualKeyDivide = 39,
    kVirtualKeyF1 = 40,
    kVirtualKeyF12 = 51
};

// Modifier bits of a key event (not the mouse-button word's).
enum MeruvKeyModifier : uint8_t
{
    kKeyModifierShift = 0x01,
    kKeyModifierAlternate = 0x02,
    kKeyModifierCommand = 0x04,
    kKeyModifierControl = 0x08
};

// Either a character (a UTF-16 code unit) or a virtual key is set, never both. Key handlers answer
// 1 when they used the key and -1 when they did not.
struct MeruvKeyCode
{
    int64_t character = 0;
    uint8_t virt = kVirtualKeyNone;
    uint8_t modifier = 0;
};

}   // namespace Meruv
