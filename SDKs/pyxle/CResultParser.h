// Reads values out of the key and value lines of an update reply or the cache file.
#pragma once

#include <string>

namespace Pyxle {

// The text is not owned and must outlive the parser; it is read up to length bytes or its first
// NUL, whichever comes first. A key is found only at the start of a line; after it every blank
// and "=" is skipped and the value runs to the end of the line. Any thread (one parser per thread).
class CResultParser
{
public:
    CResultParser(const void* text, int length);

    // The value text (empty when the key is absent), valid until the next lookup or the parser's end.
    const char* getValueForKey_string(const char* key);
    // True only when the value text is exactly "1".
    bool getValueForKey_bool(const char* key);

private:
    std::string mValue;
    const char* mText;
    int mLength;
};

}   // namespace Pyxle
