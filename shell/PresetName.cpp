// Preset names made safe for use as one path component.
#include "PresetName.h"

#include <cstring>

#include <cstring>

namespace {

bool isForbidden(unsigned char c)
{
    return c == '/' || c == '\\' || c < 0x20 || c == 0x7F;
}

}   // namespace

bool isSafePresetName(const char* name)
{
    if (!name || !*name || *name == '.') {
        return false;
    }
    for (const char* c = name; *c; ++c) {
        if (isForbidden(static_cast<unsigned char>(*c))) {
            return false;
        }
    }
    return true;
}

void copySafePresetName(char* out, size_t capacity, const char* name)
{
    if (!out || capacity == 0) {
        return;
    }
    size_t used = 0;
    if (name) {
        while (*name == '.') {
            ++name;
        }
        // Forbidden bytes are all ASCII: replacing them never splits a character.
        const size_t length = utf8PrefixLength(name, capacity - 1);
        for (; used < length; ++used) {
            const unsigned char c = static_cast<unsigned char>(name[used]);
            out[used] = isForbidden(c) ? '_' : static_cast<char>(c);
        }
    }
    out[used] = '\0';
}

size_t utf8PrefixLength(const char* text, size_t maxBytes)
{
    if (!text) {
        return 0;
    }
    const size_t length = strnlen(text, maxBytes);
    // Find where the last character starts (at most three continuation bytes back) and whether
    // all its bytes lie within the length.
    size_t start = length;
    while (start > 0 && length - start < 4) {
        --start;
        const unsigned char c = static_cast<unsigned char>(text[start]);
        if ((c & 0xC0) != 0x80) {
            const size_t expected = (c & 0xE0) == 0xC0   ? 2
                                    : (c & 0xF0) == 0xE0 ? 3
                                    : (c & 0xF8) == 0xF0 ? 4
                                                         : 1;
            // A lead byte whose character the length cuts: leave the whole character out.
            return start + expected > length && expected > 1 ? start : length;
        }
    }
    return length;   // no lead byte found: not UTF-8, taken as it is
}

void copyPresetName(char* out, size_t capacity, const char* name)
{
    if (!out || capacity == 0) {
        return;
    }
    const size_t length = name ? utf8PrefixLength(name, capacity - 1) : 0;
    std::memmove(out, name ? name : "", length);
    out[length] = '\0';
}
