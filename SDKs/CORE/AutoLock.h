// Scoped holder of one enter of a critical section.
#pragma once

#include "CriticalSection.h"

namespace Core::Threads {

// Enters the section (waiting without limit) for the lifetime of the holder. A null section
// makes the holder do nothing, so optional locks need no branch at the call site.
class AutoLock
{
public:
    explicit AutoLock(CriticalSection* section) : mSection(section), mLocked(true)
    {
        if (mSection) {
            mSection->enter();
        }
    }

    ~AutoLock()
    {
        if (mSection && mLocked) {
            mSection->leave();
        }
    }

    AutoLock(const AutoLock&) = delete;
    AutoLock& operator=(const AutoLock&) = delete;

private:
    CriticalSection* mSection;
    bool mLocked;
};

}   // namespace Core::Threads
