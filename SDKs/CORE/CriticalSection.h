// The one lock type of the system: a recursive critical section with a zero-timeout try-enter.
#pragma once

namespace Core::Threads {

// Recursive: the holding thread may enter again and must leave as often as it entered.
// Every operation may be called from any thread. tryEnter() never blocks, which is what the
// audio thread uses wherever it must not wait for the main thread. Never allocates after
// construction.
class CriticalSection
{
public:
    CriticalSection();
    ~CriticalSection();

    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void initSection();   // creates the platform region; the constructor calls it
    void enter();         // waits without limit
    bool tryEnter();      // takes the section only when that needs no waiting
    void leave();         // gives up one enter of the calling thread
    void freeSection();   // releases the platform region; the destructor calls it

private:
    struct Region;
    Region* mRegion = nullptr;
};

// Enters a section for the lifetime of the holder and leaves it on every way out of the scope.
class ScopedCriticalSection
{
public:
    explicit ScopedCriticalSection(CriticalSection& section) : mSection(section) { mSection.enter(); }
    ~ScopedCriticalSection() { mSection.leave(); }

    ScopedCriticalSection(const ScopedCriticalSection&) = delete;
    ScopedCriticalSection& operator=(const ScopedCriticalSection&) = delete;

private:
    CriticalSection& mSection;
};

}   // namespace Core::Threads
