// Pattern rows written as text, one character per tick: the notation of the factory recipes.
#pragma once

#include "CChopline.h"

namespace ChoplinePatterns {

// '.' off; 'x' on at level 1; '1'..'9' on at level 0.1 .. 0.9; 'X' and 'A'..'I' the same levels
// tied to the next tick. The row repeats over all 128 ticks, each tick's chain level being the
// level of the first tick of the tie it belongs to (as the pattern editor keeps it). False, with
// the row partly written, for an empty text or a character outside the notation.
bool setPatternRow(libFX::CChopline& engine, int row, const char* text);

}   // namespace ChoplinePatterns
