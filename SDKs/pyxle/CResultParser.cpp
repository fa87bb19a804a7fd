// Reads values out of the key and value lines of an update reply or the cache file.
#include "CResultParser.h"

#include <cstring>

namespace Pyxle {

CResultParser::CResultParser(const void* text, int length)
    : mText(static_cast<const char*>(text)), mLength(text && length > 0 ? length : 0)
{
    // The text ends at its first NUL even when the length says more.
    const void* nul = mLength > 0 ? std::memchr(mText, 0, size_t(mLength)) : nullptr;
    if (nul) {
        mLength = int(static_cast<const char*>(nul) - mText);
    }
}

const char* CResultParser::getValueForKey_string(const char* key)
{
    mValue.clear();
    const int keyLength = key ? int(std::strlen(key)) : 0;
    if (keyLength == 0) {
        return mValue.c_str();
    }
    int lineStart = 0;
    while (lineStart + keyLength <= mLength) {
        if (std::memcmp(mText + lineStart, key, size_t(keyLength)) == 0) {
            int at = lineStart + keyLength;
            while (at < mLength && (mText[at] == ' ' || mText[at] == '=')) {
                ++at;
            }
            while (at < mLength && mText[at] != '\n' && mText[at] != '\r') {
                mValue.push_back(mText[at++]);
            }
            return mValue.c_str();
        }
        const void* lineEnd = std::memchr(mText + lineStart, '\n', size_t(mLength - lineStart));
        if (!lineEnd) {
            break;
        }
        lineStart = int(static_cast<const char*>(lineEnd) - mText) + 1;
    }
    return mValue.c_str();
}

bool CResultParser::getValueForKey_bool(const char* key)
{
    return std::strcmp(getValueForKey_string(key), "1") == 0;
}

}   // namespace Pyxle
