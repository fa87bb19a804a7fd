// The request worker: jobs run on its thread, waiting covers every earlier request.
#include "CRequestWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Core::Threads::CRequestWorker;

TEST(CRequestWorkerTest, WaitingReturnsOnceEveryEarlierRequestIsServed)
{
    std::atomic<int> setting{0};
    std::atomic<int> seen{-1};
    std::atomic<int> runs{0};
    std::atomic<bool> onCallerThread{false};
    const std::thread::id caller = std::this_thread::get_id();
    CRequestWorker worker([&] {
        seen = setting.load();
        ++runs;
        onCallerThread = onCallerThread || std::this_thread::get_id() == caller;
    });
    worker.waitUntilDone();   // nothing asked yet: returns at once
    EXPECT_EQ(runs.load(), 0);

    for (int i = 1; i <= 50; ++i) {
        setting = i;
        worker.request();
    }
    worker.waitUntilDone();
    // The last run saw the latest setting; a burst may share runs but never needs more than asked.
    EXPECT_EQ(seen.load(), 50);
    EXPECT_GE(runs.load(), 1);
    EXPECT_LE(runs.load(), 50);
    EXPECT_FALSE(onCallerThread.load());
}
