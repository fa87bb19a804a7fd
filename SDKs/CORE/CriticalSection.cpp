// Recursive critical section on a POSIX recursive mutex.
#include "CriticalSection.h"

#include <pthread.h>

namespace Core::Threads {

// Wraps a heap-allocated recursive mutex: the owning thread may enter again, and each successful
// enter needs its own leave. The constructor creates the region and the destructor frees it; while
// there is none, enter and leave do nothing and tryEnter answers false.
struct CriticalSection::Region
{
    pthread_mutex_t mutex;
};

CriticalSection::CriticalSection()
{
    initSection();
}

CriticalSection::~CriticalSection()
{
    freeSection();
}

void CriticalSection::initSection()
{
    if (mRegion) {
        return;
    }
    mRegion = new Region;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mRegion->mutex, &attributes);
    // The mutex keeps its type; attributes matter only during its initialisation.
    pthread_mutexattr_destroy(&attributes);
}

void CriticalSection::enter()
{
    if (mRegion) {
        pthread_mutex_lock(&mRegion->mutex);
    }
}

bool CriticalSection::tryEnter()
{
    return mRegion && pthread_mutex_trylock(&mRegion->mutex) == 0;
}

void CriticalSection::leave()
{
    if (mRegion) {
        pthread_mutex_unlock(&mRegion->mutex);
    }
}

void CriticalSection::freeSection()
{
    if (!mRegion) {
        return;
    }
    // No thread may hold the mutex here: POSIX leaves destroying a locked one undefined.
    pthread_mutex_destroy(&mRegion->mutex);
    delete mRegion;
    mRegion = nullptr;
}

}   // namespace Core::Threads
