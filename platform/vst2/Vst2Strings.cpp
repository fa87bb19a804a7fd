// vstCopyText.
#include "Vst2Strings.h"

#include <cstring>

// Copies text into a fixed buffer, cutting what doesn't fit: with capacity 4, "Delay" becomes
// "Del".
void vstCopyText(char* out, const char* text, std::size_t capacity)
{
    if (!out || capacity == 0) {
        return;
    }
    std::size_t length = 0;
    if (text) {
        while (length + 1 < capacity && text[length] != '\0') {
            ++length;
        }
        std::memcpy(out, text, length);
    }
    out[length] = '\0';
}
