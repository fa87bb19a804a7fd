// Platform strings over UTF-8, with ISO Latin 1 and ASCII conversion.
#include "CFString.h"

#include "PlatformStrings.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace MacOS {

// Makes platform strings from C text and converts them back, with UTF-8 as the stored form in
// between. Creation checks or converts the input by encoding, and reading back decodes the stored
// bytes one code point at a time when the target is Latin 1 or ASCII. Literal strings take another
// path: they are interned in a map under a lock, so equal texts share one object whose address
// stays the same.
const CFStringObject* constantString(const char* text)
{
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<CFStringObject>> interned;
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = interned[text];
    if (!slot) {
        slot = std::make_unique<CFStringObject>(text);
        slot->mImmortal = true;
    }
    return slot.get();
}

}   // namespace MacOS

namespace {

// Decodes the next code point of valid UTF-8.
uint32_t nextCodePoint(const std::string& text, size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many continuation bytes follow. Nothing is checked here,
    // so the text must be valid and i must stand on a lead byte.
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    uint32_t codePoint = extra == 0   ? lead
                         : extra == 1 ? (lead & 0x1F)
                         : extra == 2 ? (lead & 0x0F)
                                      : (lead & 0x07);
    for (int k = 1; k <= extra; ++k) {
        // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += size_t(extra) + 1;
    return codePoint;
}

}   // namespace

CFTypeID CFStringGetTypeID()
{
    return MacOS::kCFStringKind;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding)
{
    if (text == nullptr) {
        return nullptr;
    }
    std::string utf8;
    if (encoding == kCFStringEncodingISOLatin1) {
        for (const char* c = text; *c != 0; ++c) {
            const auto byte = static_cast<unsigned char>(*c);
            if (byte < 0x80) {
                utf8.push_back(char(byte));
            } else {
                // Latin 1 bytes equal their code points, so the upper half needs two UTF-8 bytes:
                // 0xE9 becomes C3 A9.
                utf8.push_back(char(0xC0 | (byte >> 6)));
                utf8.push_back(char(0x80 | (byte & 0x3F)));
            }
        }
    } else if (encoding == kCFStringEncodingUTF8) {
        utf8 = text;
        if (!MacOS::isValidUTF8(text)) {
            return nullptr;
        }
    } else if (encoding == kCFStringEncodingASCII) {
        utf8 = text;
        for (char c : utf8) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                return nullptr;
            }
        }
    } else {
        return nullptr;
    }
    return new (std::nothrow) MacOS::CFStringObject(std::move(utf8));
}

Boolean CFStringGetCString(CFStringRef text, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (buffer == nullptr || bufferSize <= 0) {
        return false;
    }
    // Emptied first, so that each failure below leaves an empty string in the buffer.
    buffer[0] = 0;
    if (text == nullptr) {
        return false;
    }
    std::string out;
    if (encoding == kCFStringEncodingUTF8) {
        out = text->mUTF8;
    } else if (encoding == kCFStringEncodingISOLatin1 || encoding == kCFStringEncodingASCII) {
        // Up to these limits a code point is also the byte value in the target encoding, so the
        // cast below loses nothing.
        const uint32_t limit = encoding == kCFStringEncodingASCII ? 0x7F : 0xFF;
        for (size_t i = 0; i < text->mUTF8.size();) {
            const uint32_t codePoint = nextCodePoint(text->mUTF8, i);
            if (codePoint > limit) {
                return false;
            }
            out.push_back(char(codePoint));
        }
    } else {
        return false;
    }
    // Equal sizes fail too, since the terminating zero needs a byte: five bytes of text need a
    // buffer of six.
    if (CFIndex(out.size()) >= bufferSize) {
        return false;
    }
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return true;
}

CFIndex CFStringGetLength(CFStringRef text)
{
    if (text == nullptr) {
        return 0;
    }
    CFIndex count = 0;
    for (size_t i = 0; i < text->mUTF8.size();) {
        // Called just to move i past one character; a two-byte é counts once.
        nextCodePoint(text->mUTF8, i);
        ++count;
    }
    return count;
}
