// UTF-16 text helpers for the fixed-size string fields of the VST 3 structures.
#pragma once

#include "Vst3Types.h"

#include <string>

namespace Steinberg {

namespace Vst {
using String128 = TChar[128];
}

// Copies UTF-8 text into a UTF-16 field of `capacity` units. At most capacity - 1
// units are written, always followed by a terminator; a character that would not
// fit whole (a surrogate pair at the end) is left out. Null text gives "".
// Invalid UTF-8 bytes become U+FFFD.
void utf8ToField(const char* text, char16* field, int capacity);

// The same for the 128-unit fields (String128).
inline void utf8ToString128(const char* text, char16* field)
{
    utf8ToField(text, field, 128);
}

// Reads a UTF-16 text up to its terminator or `maxUnits` units, whichever comes
// first, and answers it as UTF-8. Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(const char16* text, int maxUnits = 128);

// Copies ASCII/UTF-8 text into an 8-bit field of `capacity` bytes, cut to
// capacity - 1 bytes and terminated (the PClassInfo text fields).
void copyToField8(const char* text, char8* field, int capacity);

}   // namespace Steinberg
