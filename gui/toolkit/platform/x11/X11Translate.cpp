// Key, modifier, button, wheel and cursor tables of the X11 backend.
#include "X11Translate.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

namespace Meruv {
namespace X11 {
namespace {

// Turns X key symbols, state masks and button numbers into the toolkit's codes by fixed tables,
// keeping no state. translateKeyEvent() looks up the symbols of a live event and passes them to
// translateKey(), which needs no connection and tries virtual keys first, keypad keys second and a
// character last. Keys and mouse events use different modifier bits, so their two functions cannot
// stand in for each other. Input without a mapping gives 0 or false, but an unlisted cursor type
// gives the arrow.
struct SymbolKey
{
    unsigned long keySym;
    uint8_t virtualKey;
};

// Keys that travel as virtual keys, not characters. Numbers as the VST 2.4 virtual keys.
constexpr SymbolKey kFunctionKeys[] = {
    {XK_Up, 12},       {XK_Down, 14},    {XK_Left, 11},        {XK_Right, 13},   {XK_Insert, 21},
    {XK_Delete, 22},   {XK_Home, 10},    {XK_End, 9},          {XK_Page_Up, 15}, {XK_Page_Down, 16},
    {XK_Pause, 5},     {XK_Print, 18},   {XK_Clear, 3},        {XK_Select, 17},  {XK_Help, 23},
    {XK_BackSpace, 1}, {XK_Tab, 2},      {XK_ISO_Left_Tab, 2}, {XK_Return, 4},   {XK_Escape, 6},
    {XK_space, 7},     {XK_Linefeed, 4},
};

// Keypad keys, by their Num Lock symbol: they are keypad keys whatever the lock state.
constexpr SymbolKey kKeypadKeys[] = {
    {XK_KP_Decimal, 38}, {XK_KP_Separator, 38}, {XK_KP_Multiply, 34}, {XK_KP_Add, 35}, {XK_KP_Divide, 39},
    {XK_KP_Enter, 19},   {XK_KP_Subtract, 37},  {XK_KP_0, 24},        {XK_KP_1, 25},   {XK_KP_2, 26},
    {XK_KP_3, 27},       {XK_KP_4, 28},         {XK_KP_5, 29},        {XK_KP_6, 30},   {XK_KP_7, 31},
    {XK_KP_8, 32},       {XK_KP_9, 33},
};

// Alt is Mod1 and Super is Mod4 in every usual X keyboard map.
constexpr unsigned kAltMask = Mod1Mask;
constexpr unsigned kSuperMask = Mod4Mask;

}   // namespace

uint8_t virtualKeyOfSymbol(unsigned long keySym)
{
    // Both numberings run on without gaps from F1 to F12, so XK_F5 gives 40 + 4 = 44.
    if (keySym >= XK_F1 && keySym <= XK_F12)
        return uint8_t(40 + (keySym - XK_F1));
    for (const SymbolKey& key : kFunctionKeys)
        if (key.keySym == keySym)
            return key.virtualKey;
    return 0;
}

uint8_t virtualKeyOfKeypadSymbol(unsigned long keySym)
{
    for (const SymbolKey& key : kKeypadKeys)
        if (key.keySym == keySym)
            return key.virtualKey;
    return 0;
}

int64_t characterOfSymbol(unsigned long keySym)
{
    // Latin-1 symbols are their own code points; symbols 0x01000000 + U carry Unicode U directly.
    if ((keySym >= 0x20 && keySym <= 0x7e) || (keySym >= 0xa0 && keySym <= 0xff))
        return int64_t(keySym);
    // For example 0x01000416 gives 0x0416. Code points above 0xffff fall outside the range and
    // give 0.
    if (keySym >= 0x01000000 && keySym <= 0x0100ffff) {
        const unsigned long codePoint = keySym - 0x01000000;
        // A lone surrogate is no character.
        if (codePoint >= 0xd800 && codePoint <= 0xdfff)
            return 0;
        return int64_t(codePoint);
    }
    return 0;
}

// Sets a virtual key or a character, not both. The order matters: XK_space is in the function key
// table, so it becomes virtual key 7 and not character 0x20.
TranslatedKey translateKey(unsigned long keySym, unsigned long keypadSym, unsigned state)
{
    TranslatedKey key;
    key.modifiers = keyModifiersOfState(state);
    if (uint8_t virtualKey = virtualKeyOfSymbol(keySym)) {
        key.virtualKey = virtualKey;
    } else if (uint8_t keypadKey = virtualKeyOfKeypadSymbol(keypadSym != 0 ? keypadSym : keySym)) {
        key.virtualKey = keypadKey;
    } else {
        key.character = characterOfSymbol(keySym);
    }
    return key;
}

TranslatedKey translateKeyEvent(XEvent& event)
{
    XKeyEvent& keyEvent = event.xkey;
    // The symbol with Ctrl, Alt and Super ignored, as a key's character ignores them.
    XKeyEvent plain = keyEvent;
    // Cleared in the copy only; keyEvent.state still carries them to translateKey(), so Ctrl+C
    // gives the character c with modifier 0x04.
    plain.state &= ~unsigned(ControlMask | Mod1Mask | Mod4Mask);
    KeySym keySym = 0;
    char text[8];
    XLookupString(&plain, text, sizeof(text), &keySym, nullptr);
    // Index 1 is the shifted symbol, where keypad keys usually have their Num Lock meaning: the
    // key that gives XK_KP_Home without Num Lock gives XK_KP_7 here, hence 31 in both states.
    const KeySym keypadSym = XLookupKeysym(&keyEvent, 1);
    return translateKey(keySym, IsKeypadKey(keypadSym) ? keypadSym : 0, keyEvent.state);
}

uint8_t keyModifiersOfState(unsigned state)
{
    uint8_t modifiers = 0;
    if (state & ShiftMask)
        modifiers |= 0x01;
    if (state & kAltMask)
        modifiers |= 0x02;
    if (state & ControlMask)
        modifiers |= 0x04;
    if (state & kSuperMask)
        modifiers |= 0x08;
    return modifiers;
}

// Starts at 0x10 to leave the low bits to the buttons. Shift+Ctrl gives 0x30 here but 0x05 in
// keyModifiersOfState().
int64_t modifierBitsOfState(unsigned state)
{
    int64_t bits = 0;
    if (state & ShiftMask)
        bits |= 0x10;
    if (state & ControlMask)
        bits |= 0x20;
    if (state & kAltMask)
        bits |= 0x40;
    if (state & kSuperMask)
        bits |= 0x80;
    return bits;
}

// Serves moves and crossings, whose state lists the held buttons. X has no state mask for buttons
// 8 and 9, so 0x100 and 0x200 cannot appear.
int64_t buttonWordOfState(unsigned state)
{
    int64_t bits = modifierBitsOfState(state);
    if (state & Button1Mask)
        bits |= 0x02;
    if (state & Button2Mask)
        bits |= 0x04;
    if (state & Button3Mask)
        bits |= 0x08;
    return bits;
}

// Buttons 1 to 3 get the same bits as in buttonWordOfState(), so a press and the drag after it
// agree.
int64_t buttonBitOfButton(unsigned button)
{
    switch (button) {
    case 1:
        return 0x02;
    case 2:
        return 0x04;
    case 3:
        return 0x08;
    case 8:
        return 0x100;
    case 9:
        return 0x200;
    default:
        return 0;
    }
}

// On false neither output is written, so the caller has to initialise both.
bool wheelOfButton(unsigned button, int32_t& axis, float& distance)
{
    switch (button) {
    case 4:
        axis = 1;
        distance = 1.0f;
        return true;
    case 5:
        axis = 1;
        distance = -1.0f;
        return true;
    case 6:
        axis = 0;
        distance = 1.0f;
        return true;
    case 7:
        axis = 0;
        distance = -1.0f;
        return true;
    default:
        return false;
    }
}

// Type 0 also takes the default, so setCursor() has a glyph for whatever type it is given.
unsigned cursorGlyphOfType(int32_t cursorType)
{
    switch (cursorType) {
    case 2:
        return XC_sb_h_double_arrow;
    case 3:
        return XC_sb_v_double_arrow;
    case 4:
        return XC_crosshair;
    case 8:
        return XC_circle;
    case 9:
        return XC_hand2;
    default:
        return XC_left_ptr;
    }
}

}   // namespace X11
}   // namespace Meruv
