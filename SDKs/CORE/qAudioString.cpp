// qAudio::String and its free helpers.
#include "qAudioString.h"

#include "qAudioMD5.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qAudio {

namespace {

// Keeps a text in a std::string and adds printf-style building, comparison and case change, plus
// two helpers that edit a text in place through str(). The formatting constructor and the
// appending method both pass their va_list to one bounded formatter, whose buffer has one byte
// more than the text limit for the terminating NUL.
constexpr size_t kFormatBufferSize = String::kMaxFormattedLength + 1;

std::string formatBounded(const char* format, va_list arguments)
{
    if (!format) {
        return {};
    }
    std::vector<char> buffer(kFormatBufferSize);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    // vsnprintf returns the length the whole text would have had, so a result of 40000 is clamped
    // to 31999 below. A negative result (an error) or 0 gives an empty string.
    if (written <= 0) {
        return {};
    }
    return std::string(buffer.data(),
                       std::min<size_t>(static_cast<size_t>(written), String::kMaxFormattedLength));
}

}   // namespace

String::String(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    mText = formatBounded(format, arguments);
    va_end(arguments);
}

bool String::operator==(const char* text) const
{
    return text && mText == text;
}

bool String::operator==(const String& other) const
{
    return std::strcmp(c_str(), other.c_str()) == 0;
}

bool String::operator!=(const char* text) const
{
    return !text || std::strcmp(c_str(), text) != 0;
}

void String::append_formated(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The piece is complete in its own buffer before mText changes, so an argument may point into
    // this very text.
    mText += formatBounded(format, arguments);
    va_end(arguments);
}

void String::toUpper()
{
    for (char& c : mText) {
        // toupper is defined only for EOF and unsigned char values, so a negative char must be
        // converted first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

void String::toLower()
{
    for (char& c : mText) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
}

bool String::endsWidth(char character) const
{
    return !mText.empty() && mText.back() == character;
}

void String::removeChars(char character)
{
    std::erase(mText, character);
}

void String::getMD5(char* digest) const
{
    MD5String(mText.c_str(), digest);
}

void shortenString(String& text, int maxLength)
{
    // The order decides what goes: with limit 0, "ae" loses both letters at position 0, while "ea"
    // loses only the 'e', because 'a' had its turn before it moved in.
    static const char kRemovable[] = {' ', 'a', 'e', 'i', 'o', 'u', '\xE4', '\xFC', '\xF6'};
    std::string& s = text.str();
    const size_t limit = maxLength < 0 ? 0 : static_cast<size_t>(maxLength);
    size_t position = 0;
    while (s.size() > limit && position < s.size()) {
        // Each removable character is tried once per position, in order: after an erase the
        // next one is compared with the character that moved into the position.
        for (char removable : kRemovable) {
            if (position < s.size() && s[position] == removable) {
                s.erase(position, 1);
                if (s.size() <= limit) {
                    return;
                }
            }
        }
        ++position;
    }
}

void replaceString(String& text, const char* from, const char* to)
{
    if (!from || !to || !*from || std::strcmp(from, to) == 0 || std::strstr(to, from)) {
        return;
    }
    std::string& s = text.str();
    const size_t fromLength = std::strlen(from);
    // Searching from the start again also catches matches that a replacement has just formed: with
    // "aa" to "a", "aaaa" shrinks through "aaa" and "aa" to "a".
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from)) {
        s.replace(at, fromLength, to);
    }
}

}   // namespace qAudio
