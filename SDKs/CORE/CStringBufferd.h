// A fixed-capacity text with its own N-byte buffer (parameter IDs, names, unit texts).
#pragma once

#include "CString.h"

namespace Core {

// Copies carry the text, never the other object's buffer address: a copy always points at
// its own storage.
template <int N> class CStringBufferd : public CString
{
    static_assert(N > 0, "room for at least the terminating NUL");

public:
    CStringBufferd() : CString(mStorage, N) { mStorage[0] = '\0'; }

    explicit CStringBufferd(const char* text) : CStringBufferd() { set(text); }

    CStringBufferd(const CStringBufferd& other) : CStringBufferd() { set(other.get()); }

    CStringBufferd& operator=(const CStringBufferd& other)
    {
        rebind(mStorage, N);
        if (this != &other) {
            set(other.get());
        }
        return *this;
    }

private:
    char mStorage[N];
};

}   // namespace Core
