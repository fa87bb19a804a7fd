// The lock around the bundle's one current resource archive.
#include "BundleArchive.h"

#include "CriticalSection.h"

namespace {

// Made on first use, so a static initialiser that opens the archive finds it built.
Core::Threads::CriticalSection& archiveLock()
{
    static Core::Threads::CriticalSection lock;
    return lock;
}

}   // namespace

void lockBundleArchive()
{
    archiveLock().enter();
}

void unlockBundleArchive()
{
    archiveLock().leave();
}
