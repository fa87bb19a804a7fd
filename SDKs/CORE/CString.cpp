// CString: bounded copy and comparison over a caller's buffer.
#include "CString.h"

#include <cstring>

namespace Core {

// Bounds text by measuring it with strnlen up to mCapacity - 1 before copying: with capacity 8,
// "parameter" is kept as "paramet" plus NUL. Null texts count as empty.
void CString::set(const char* text)
{
    if (!mBuffer || mCapacity <= 0) {
        return;
    }
    if (!text) {
        text = "";
    }
    const size_t length = strnlen(text, static_cast<size_t>(mCapacity - 1));
    if (text != mBuffer) {
        std::memmove(mBuffer, text, length);
    }
    mBuffer[length] = '\0';
}

int CString::compare(const char* text) const
{
    // Nothing can be stored at this size; a capacity of 0 would also turn the count below into a
    // huge unsigned value.
    if (mCapacity <= 1) {
        return 0;
    }
    return std::strncmp(mBuffer ? mBuffer : "", text ? text : "", static_cast<size_t>(mCapacity - 1));
}

void CString::copyTo(char* out) const
{
    if (!out || mCapacity <= 0) {
        return;
    }
    const char* text = mBuffer ? mBuffer : "";
    const size_t length = strnlen(text, static_cast<size_t>(mCapacity - 1));
    std::memmove(out, text, length);
    out[length] = '\0';
}

}   // namespace Core
