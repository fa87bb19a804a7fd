// Translation of X11 input (key symbols, modifier state, buttons) into the toolkit's values.
#pragma once

#include <cstdint>

union _XEvent;

namespace Meruv {
namespace X11 {

// The toolkit's view of one key: a character (a UTF-16 code unit) or a virtual key (numbered like
// the VST 2.4 virtual keys), never both, and the key modifier bits (0x01 shift, 0x02 option,
// 0x04 command, 0x08 control).
struct TranslatedKey
{
    int64_t character = 0;
    uint8_t virtualKey = 0;
    uint8_t modifiers = 0;
};

// keySym: the key's symbol with Ctrl, Alt and Super ignored (shift and the lock keys applied).
// keypadSym: the key's symbol with Num Lock on (XLookupKeysym index 1 for keypad keys), so that a
// keypad digit is a keypad digit whatever the Num Lock state; 0 when not known. state: the X
// modifier mask of the event.
TranslatedKey translateKey(unsigned long keySym, unsigned long keypadSym, unsigned state);

// A key event of the X server, translated (see translateKey).
TranslatedKey translateKeyEvent(union _XEvent& keyEvent);

// The virtual key of a key symbol from the function-key table or the keypad table; 0 when none.
uint8_t virtualKeyOfSymbol(unsigned long keySym);
uint8_t virtualKeyOfKeypadSymbol(unsigned long keySym);
// The UTF-16 code unit of a key symbol that stands for a character of the basic plane; 0 when none.
int64_t characterOfSymbol(unsigned long keySym);

// Key modifier bits from the X state: Shift 0x01, Alt 0x02 (option), Ctrl 0x04 (command),
// Super 0x08 (control).
uint8_t keyModifiersOfState(unsigned state);
// The mouse-button word from the X state: the held buttons 1 to 3 (0x02 left, 0x04 middle,
// 0x08 right) and the modifiers (0x10 shift, 0x20 command = Ctrl, 0x40 option = Alt,
// 0x80 control = Super).
int64_t buttonWordOfState(unsigned state);
int64_t modifierBitsOfState(unsigned state);
// The button bit of an X button number: 1 left, 2 middle, 3 right, 8 fourth, 9 fifth; 0 for the
// wheel buttons 4 to 7 and any other number.
int64_t buttonBitOfButton(unsigned button);

// Wheel buttons 4 to 7: 4 up and 5 down on the vertical axis (1), 6 left and 7 right on the
// horizontal axis (0). Distances carry the sign a trackpad gives: up and left are positive.
// False for any other button.
bool wheelOfButton(unsigned button, int32_t& axis, float& distance);

// The X cursor-font glyph (XC_…) for a toolkit cursor: 2 left-right, 3 up-down, 4 crosshair,
// 8 not allowed, 9 hand; the arrow for any other value.
unsigned cursorGlyphOfType(int32_t cursorType);

}   // namespace X11
}   // namespace Meruv
