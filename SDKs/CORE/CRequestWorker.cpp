// CRequestWorker: wake-up, serving requests and the hand-back to waiting callers.
#include "CRequestWorker.h"

#include "ThreadFunctions.h"

namespace Core::Threads {

CRequestWorker::CRequestWorker(std::function<void()> job) : mJob(std::move(job))
{
    mWake.setAutoReset(true);
    // One step below the default priority: the job must never compete with the audio thread.
    mThread = Core::Threads::createThread(&CRequestWorker::run, this, -1);
}

CRequestWorker::~CRequestWorker()
{
    mStopping = true;
    mWake.trigger();
    Core::Threads::waitForThreadDone(mThread);
    Core::Threads::releaseThreadHandle(mThread);
}

void CRequestWorker::request()
{
    mRequested.fetch_add(1);
    mWake.trigger();
}

void CRequestWorker::waitUntilDone()
{
    const uint64_t target = mRequested.load();
    if (!mThread) {
        serve();
        return;
    }
    std::unique_lock<std::mutex> lock(mServedMutex);
    mServedChanged.wait(lock, [&] { return mServed >= target; });
}

void* CRequestWorker::run(void* self)
{
    auto* worker = static_cast<CRequestWorker*>(self);
    for (;;) {
        worker->mWake.wait();
        if (worker->mStopping) {
            break;
        }
        worker->serve();
    }
    return nullptr;
}

void CRequestWorker::serve()
{
    // Everything asked for up to here is covered by this run: the job reads the latest settings.
    const uint64_t covered = mRequested.load();
    mJob();
    {
        std::lock_guard<std::mutex> lock(mServedMutex);
        mServed = covered;
    }
    mServedChanged.notify_all();
}

}   // namespace Core::Threads
