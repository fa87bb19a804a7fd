// The mouse-button word, wheel axes, cursor shapes and the answers of mouse handlers.
#pragma once

#include <cstdint>

namespace Meruv {

// The button word that travels with every mouse and wheel event: button bits and modifier bits.
// On Linux, Ctrl arrives as the command bit, Alt as option and Super as control.
enum CButtonBits : int64_t
{
    kLButton = 0x02,
    kMButton = 0x04,
    kRButton = 0x08,
    kShift = 0x10,
    kCommand = 0x20,
    kAlt = 0x40,
    kControl = 0x80,
    kButton4 = 0x100,
    kButton5 = 0x200,
    kDoubleClick = 0x400,
    kModifierBits = 0xF0   // shift, command, option, control
};

// Answers of onMouseDown. Any other value (views answer 0, containers 2) means not taken, and the
// click goes on to the views below.
enum CMouseDownAnswer : int64_t
{
    kMouseDownNotHandled = 0,
    kMouseDownCaptured = 1,   // taken; the view gets the following moves and the release
    kMouseDownNoTarget = 2,
    kMouseDownTakenNoCapture = 3
};

enum CMouseWheelAxis : int32_t
{
    kMouseWheelAxisX = 0,
    kMouseWheelAxisY = 1
};

// Cursor shapes a view may ask for; the platform shows the arrow for any other value.
enum CCursorType : int32_t
{
    kCursorDefault = 0,
    kCursorHSize = 2,
    kCursorVSize = 3,
    kCursorCrosshair = 4,
    kCursorNotAllowed = 8,
    kCursorHand = 9
};

}   // namespace Meruv
