// Version and number texts of the update request and reply.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Pyxle {

// Writes "%i.%i.%i" of bits 16-23, 8-15 and 0-7 of the packed version; out holds at least
// kVersionTextCapacity bytes. 0x010009 gives "1.0.9".
constexpr size_t kVersionTextCapacity = 16;
void convert_int_version_to_string(char* out, unsigned version);

// The value of the leading decimal digits (no sign, no leading blanks); 0 when the text does not
// begin with a digit or is null. A value beyond INT64_MAX saturates there.
int64_t read_ASCII_Number(const char* text);

}   // namespace Pyxle
