// A thread of the engine's own that runs its rebuild job whenever asked.
#pragma once

#include "ThreadEvent.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace Velumbra {

// The engine asks for a new STFT engine from whatever thread set the parameter, the audio thread
// included, so the building (which allocates) happens here instead. Requests made while the job runs
// run it once more afterwards; a burst of requests may share one run.
class CTessivarRebuildWorker
{
public:
    // Starts the thread (main thread). When no thread can be had, jobs run in waitUntilDone().
    explicit CTessivarRebuildWorker(std::function<void()> job);
    ~CTessivarRebuildWorker();   // stops the thread after the job in progress, if any

    CTessivarRebuildWorker(const CTessivarRebuildWorker&) = delete;
    CTessivarRebuildWorker& operator=(const CTessivarRebuildWorker&) = delete;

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

}   // namespace Velumbra
