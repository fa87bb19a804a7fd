// A thread of its owner's own that runs one job whenever asked.
#pragma once

#include "ThreadEvent.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace Core::Threads {

// For work that must not run where it is asked for: an engine asks from whatever thread set a
// parameter, the audio thread included, and the job (which may allocate or take long) runs here
// instead. Requests made while the job runs run it once more afterwards; a burst of requests may
// share one run.
class CRequestWorker
{
public:
    // Starts the thread (main thread). When no thread can be had, jobs run in waitUntilDone().
    explicit CRequestWorker(std::function<void()> job);
    ~CRequestWorker();   // stops the thread after the job in progress, if any

    CRequestWorker(const CRequestWorker&) = delete;
    CRequestWorker& operator=(const CRequestWorker&) = delete;

    // Any thread: allocates nothing and holds the wake-up event's mutex only to set its flag.
    void request();
    // Main thread: returns once every request made before the call has been served.
    void waitUntilDone();

private:
    static void* run(void* self);
    void serve();

    std::function<void()> mJob;
    Core::Threads::ThreadEvent mWake;
    std::atomic<uint64_t> mRequested{0};
    std::atomic<bool> mStopping{false};
    std::mutex mServedMutex;
    std::condition_variable mServedChanged;
    uint64_t mServed = 0;
    void* mThread = nullptr;
};

}   // namespace Core::Threads
