// A thread object that runs one stored function.
#pragma once

#include <functional>
#include <pthread.h>

namespace Core::Threads {

// Created, joined and deleted by one owning thread. The started thread touches only the stored
// function and, with kSelfDelete, the object itself once the function has returned (it then
// detaches itself, so such an object needs no join and must not be touched by its creator).
// The thread's priority is one below the default where the scheduler allows it (see
// createThread).
class thread_t
{
public:
    enum : int
    {
        kSelfDelete = 1
    };

    thread_t(std::function<void()> function, int flags);
    ~thread_t();   // destroys the function; neither joins nor detaches

    thread_t(const thread_t&) = delete;
    thread_t& operator=(const thread_t&) = delete;

    void join();             // waits for the thread, unless called from that very thread
    bool joinable() const;   // false only when called from the thread itself

private:
    static void* run(void* self);

    std::function<void()> mFunction;
    int mFlags;
    pthread_t mThread{};
    bool mStarted = false;
    bool mJoined = false;
};

}   // namespace Core::Threads
