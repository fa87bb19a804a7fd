// Preset names made safe for use as one path component.
#include "PresetName.h"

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
        for (; *name && used + 1 < capacity; ++name) {
            const unsigned char c = static_cast<unsigned char>(*name);
            out[used++] = isForbidden(c) ? '_' : static_cast<char>(c);
        }
    }
    out[used] = '\0';
}

void copyPresetName(char* out, size_t capacity, const char* name)
{
    if (!out || capacity == 0) {
        return;
    }
    const size_t length = name ? strnlen(name, capacity - 1) : 0;
    std::memmove(out, name ? name : "", length);
    out[length] = '\0';
}
