// Copying texts into the fixed-size buffers of the VST 2 calls.
#pragma once

#include <cstddef>

// Copies at most capacity - 1 bytes of text and always ends out with a zero byte; a null text
// gives "". Nothing is written when out is null or capacity is 0. Never reads past text's end.
void vstCopyText(char* out, const char* text, std::size_t capacity);
