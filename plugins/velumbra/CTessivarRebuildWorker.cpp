// CTessivarRebuildWorker: wake-up, serving requests and the hand-back to waiting callers.
#include "CTessivarRebuildWorker.h"

#include "ThreadFunctions.h"

namespace Velumbra {

CTessivarRebuildWorker::CTessivarRebuildWorker(std::function<void()> job) : mJob(std::move(job))
{
    mWake.setAutoReset(true);
    // One step below the default priority: a rebuild must never compete with the audio thread.
    mThread = Core::Threads::createThread(&CTessivarRebuildWorker::run, this, -1);
}

CTessivarRebuildWorker::~CTessivarRebuildWorker()
{
    mStopping = true;
    mWake.trigger();
    Core::Threads::waitForThreadDone(mThread);
    Core::Threads::releaseThreadHandle(mThread);
}

void CTessivarRebuildWorker::request()
{
    mRequested.fetch_add(1);
    mWake.trigger();
}

void CTessivarRebuildWorker::waitUntilDone()
{
    const uint64_t target = mRequested.load();
    if (!mThread) {
        serve();
        return;
    }
    std::unique_lock<std::mutex> lock(mServedMutex);
    mServedChanged.wait(lock, [&] { return mServed >= target; });
}

void* CTessivarRebuildWorker::run(void* self)
{
    auto* worker = static_cast<CTessivarRebuildWorker*>(self);
    for (;;) {
        worker->mWake.wait();
        if (worker->mStopping) {
            break;
        }
        worker->serve();
    }
    return nullptr;
}

void CTessivarRebuildWorker::serve()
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

}   // namespace Velumbra
