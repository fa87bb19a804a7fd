// Version and number texts of the update request and reply.
#include "PyxleText.h"

#include <cstdio>
#include <limits>

namespace Pyxle {

void convert_int_version_to_string(char* out, unsigned version)
{
    // Each part is at most 255, so the longest text, "255.255.255", takes 12 bytes with its
    // terminator. Bits 24 to 31 are ignored.
    std::snprintf(out, kVersionTextCapacity, "%i.%i.%i", int((version >> 16) & 0xFF),
                  int((version >> 8) & 0xFF), int(version & 0xFF));
}

int64_t read_ASCII_Number(const char* text)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (const char* c = text; c && *c >= '0' && *c <= '9'; ++c) {
        const int digit = *c - '0';
        // Tested before multiplying, so the sum cannot overflow: after 922337203685477580 a 7
        // still fits, an 8 saturates.
        if (value > (kMax - digit) / 10) {
            return kMax;
        }
        value = value * 10 + digit;
    }
    return value;
}

}   // namespace Pyxle
