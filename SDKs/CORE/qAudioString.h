// qAudio::String, a formatted text with value semantics, and its free helpers.
#pragma once

#include <string>

namespace qAudio {

// Formatting operations write into a 32000-byte buffer and keep at most kMaxFormattedLength
// characters of each formatted piece. User-derived texts go through "%s", never as the format.
class String
{
public:
    static constexpr size_t kMaxFormattedLength = 31999;

    String() = default;
    String(const std::string& text) : mText(text) {}
    String(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool operator==(const char* text) const;
    // Byte for byte up to the first NUL of each text, letter case counting.
    bool operator==(const String& other) const;
    // True when the texts differ byte for byte; a null text differs from every string.
    bool operator!=(const char* text) const;

    void append_formated(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void toUpper();
    void toLower();
    bool endsWidth(char character) const;
    void removeChars(char character);
    // The 16 raw bytes of the text's MD5 digest (RFC 1321) into digest.
    void getMD5(char* digest) const;

    const char* c_str() const { return mText.c_str(); }
    const std::string& str() const { return mText; }
    std::string& str() { return mText; }
    size_t length() const { return mText.size(); }
    bool empty() const { return mText.empty(); }

private:
    std::string mText;
};

// Drops the characters a reader can best spare (spaces, lower-case vowels, a/u/o with
// diaeresis in Latin-1) from the front until the text fits maxLength; never cuts the text.
void shortenString(String& text, int maxLength);

// Replaces every occurrence of from by to. Does nothing when from is empty, when from and to
// are equal, or when to contains from (the replacement would never end).
void replaceString(String& text, const char* from, const char* to);

}   // namespace qAudio
