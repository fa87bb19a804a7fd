// thread_t: a joinable thread that runs one stored function.
#include "thread_t.h"

#include "ThreadPriority.h"

namespace Core::Threads {

namespace {

// Set by the started thread itself, so join() and joinable() know their caller without
// reading a handle that the constructor may not have stored yet.
thread_local const thread_t* tRunningObject = nullptr;

}   // namespace

thread_t::thread_t(std::function<void()> function, int flags) : mFunction(std::move(function)), mFlags(flags)
{
    const bool selfDelete = (flags & kSelfDelete) != 0;
    pthread_t thread{};
    const bool started = startThread(thread, &thread_t::run, this, -1);
    // A self-deleting object may already be gone here: touch no member in that case.
    if (started && !selfDelete) {
        mThread = thread;
        mStarted = true;
    }
}

thread_t::~thread_t() = default;

void* thread_t::run(void* self)
{
    auto* object = static_cast<thread_t*>(self);
    tRunningObject = object;
    if (object->mFunction) {
        object->mFunction();
    }
    tRunningObject = nullptr;
    if (object->mFlags & kSelfDelete) {
        // Nobody joins a self-deleting thread, so it releases its own resources.
        pthread_detach(pthread_self());
        delete object;
    }
    return nullptr;
}

void thread_t::join()
{
    if (!joinable() || !mStarted || mJoined) {
        return;
    }
    pthread_join(mThread, nullptr);
    mJoined = true;
}

bool thread_t::joinable() const
{
    return tRunningObject != this;
}

}   // namespace Core::Threads
