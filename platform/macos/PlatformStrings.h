// Checks that stand in for making a platform string from UTF-8 text.
#pragma once

#include <cstddef>

namespace MacOS {

// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF). Null is not text.
bool isValidUTF8(const char* text);

}   // namespace MacOS
