// A fixed-capacity text over a caller's buffer.
#pragma once

#include "IString.h"

namespace Core {

// Keeps at most capacity - 1 characters and always ends the text with NUL: a longer text is
// cut, never written past the buffer. The buffer is not owned. Not thread-safe.
class CString : public IString
{
public:
    CString(char* buffer, int capacity) : mBuffer(buffer), mCapacity(capacity) {}

    void set(const char* text) override;
    const char* get() const override { return mBuffer; }

    // 0 when the first capacity - 1 characters equal those of text, else the sign of the
    // C library's comparison.
    int compare(const char* text) const;

    // Copies the text into out, which must hold at least getCapacity() bytes.
    void copyTo(char* out) const;

    int getCapacity() const { return mCapacity; }

protected:
    // Lets an owning subclass point the base at its own storage after a copy.
    void rebind(char* buffer, int capacity)
    {
        mBuffer = buffer;
        mCapacity = capacity;
    }

private:
    char* mBuffer;
    int mCapacity;
};

}   // namespace Core
