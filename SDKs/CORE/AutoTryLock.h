// Scoped holder of one enter of a critical section, taken only when that needs no waiting.
#pragma once

#include "CriticalSection.h"

namespace Core::Threads {

// Tries the section once when made (never waits) and leaves it at scope end only if the try
// succeeded. For readers that skip their work rather than wait, such as a display's idle refresh.
// A null section is never entered.
class AutoTryLock
{
public:
    explicit AutoTryLock(CriticalSection* section)
        : mSection(section), mEntered(section && section->tryEnter())
    {}

    ~AutoTryLock()
    {
        if (mEntered) {
            mSection->leave();
        }
    }

    AutoTryLock(const AutoTryLock&) = delete;
    AutoTryLock& operator=(const AutoTryLock&) = delete;

    bool isEntered() const { return mEntered; }

private:
    CriticalSection* mSection;
    bool mEntered;
};

}   // namespace Core::Threads
