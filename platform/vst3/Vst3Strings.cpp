// UTF-8 <-> UTF-16 conversion for the VST 3 string fields.
#include "Vst3Strings.h"

#include <cstring>

namespace Steinberg {

namespace {

// Converts text between UTF-8 and UTF-16 by way of single code points, and fills fixed-size fields
// without overrunning them. utf8ToField decodes one character at a time and writes one or two
// units; utf16ToUtf8 joins surrogate pairs and encodes the result. Malformed input in either
// direction becomes this replacement character, and conversion carries on after it. copyToField8
// copies bytes without decoding them.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text; advances text past it.
char32_t decodeUtf8(const unsigned char*& text)
{
    const unsigned char lead = *text++;
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t code = 0;
    // The high bits of the lead byte give the number of continuation bytes; the remaining low bits
    // start the code point.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so it starts the next sequence: C3 41 yields U+FFFD
        // and then "A".
        if ((*text & 0xC0) != 0x80) {
            return kReplacement;   // stops at the terminator too: it is not a continuation byte
        }
        code = (code << 6) | (*text++ & 0x3F);
    }
    // Smallest code point that needs each length, indexed by extra. It rejects overlong forms: C0
    // 80 decodes to 0, which is below 0x80.
    static constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return kReplacement;
    }
    return code;
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte and the low six bits 0x29
        // into the continuation byte.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}   // namespace

void utf8ToField(const char* text, char16* field, int capacity)
{
    if (field == nullptr || capacity <= 0) {
        return;
    }
    int used = 0;
    // Unsigned bytes keep values from 0x80 up positive, as the comparison in decodeUtf8 needs.
    const auto* cursor = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    while (*cursor != 0) {
        const char32_t code = decodeUtf8(cursor);
        if (code < 0x10000) {
            if (used + 1 > capacity - 1) {
                break;
            }
            field[used++] = static_cast<char16>(code);
        } else {
            // With capacity 128 and 126 units used, a pair would take the terminator's slot.
            // Stopping, not skipping, keeps a shorter later character from being added after the
            // gap.
            if (used + 2 > capacity - 1) {
                break;
            }
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            const char32_t v = code - 0x10000;
            field[used++] = static_cast<char16>(0xD800 + (v >> 10));
            field[used++] = static_cast<char16>(0xDC00 + (v & 0x3FF));
        }
    }
    field[used] = 0;
}

std::string utf16ToUtf8(const char16* text, int maxUnits)
{
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (int i = 0; i < maxUnits && text[i] != 0; ++i) {
        const char16 unit = text[i];
        // The bound is tested before text[i + 1] is read, so a high surrogate in the last
        // permitted unit counts as unpaired.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < maxUnits && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            // Skips the low half, which would otherwise come out as a second, replacement
            // character.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

void copyToField8(const char* text, char8* field, int capacity)
{
    if (field == nullptr || capacity <= 0) {
        return;
    }
    const char* source = text != nullptr ? text : "";
    const std::size_t length = strnlen(source, static_cast<std::size_t>(capacity - 1));
    std::memcpy(field, source, length);
    // Length is at most capacity - 1, so at least one zero is written as terminator; clearing the
    // rest leaves no stale bytes in the field.
    std::memset(field + length, 0, static_cast<std::size_t>(capacity) - length);
}

}   // namespace Steinberg
