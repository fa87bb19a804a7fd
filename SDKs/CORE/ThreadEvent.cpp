// Thread event on a recursive POSIX mutex and a condition variable.
#include "ThreadEvent.h"

#include <pthread.h>

namespace Core::Threads {

// Implements the event as a flag guarded by a mutex: trigger sets the flag and wakes a waiter, and
// wait sleeps on the condition until the flag is set. Because the flag stays set, a trigger that
// comes before the wait is not lost.
struct ThreadEvent::Block
{
    pthread_mutexattr_t attributes;
    pthread_mutex_t mutex;
    pthread_cond_t condition;
};

ThreadEvent::ThreadEvent() : mBlock(new Block)
{
    pthread_mutexattr_init(&mBlock->attributes);
    pthread_mutexattr_settype(&mBlock->attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mBlock->mutex, &mBlock->attributes);
    pthread_cond_init(&mBlock->condition, nullptr);
}

ThreadEvent::~ThreadEvent()
{
    pthread_cond_destroy(&mBlock->condition);
    pthread_mutex_destroy(&mBlock->mutex);
    pthread_mutexattr_destroy(&mBlock->attributes);
    delete mBlock;
}

void ThreadEvent::trigger()
{
    pthread_mutex_lock(&mBlock->mutex);
    mSignalled = true;
    pthread_cond_signal(&mBlock->condition);
    pthread_mutex_unlock(&mBlock->mutex);
}

void ThreadEvent::wait()
{
    pthread_mutex_lock(&mBlock->mutex);
    // pthread_cond_wait can return without a signal, and with auto-reset another waiter may have
    // cleared the flag first, so it is tested again.
    while (!mSignalled) {
        pthread_cond_wait(&mBlock->condition, &mBlock->mutex);
    }
    if (mAutoReset) {
        mSignalled = false;
    }
    pthread_mutex_unlock(&mBlock->mutex);
}

void ThreadEvent::setAutoReset(bool autoReset)
{
    pthread_mutex_lock(&mBlock->mutex);
    mAutoReset = autoReset;
    pthread_mutex_unlock(&mBlock->mutex);
}

}   // namespace Core::Threads
