// Thread events, thread objects, the thread functions and the millisecond clock.
#include "CoreTime.h"
#include "ThreadEvent.h"
#include "ThreadFunctions.h"
#include "thread_t.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

using namespace Core::Threads;

TEST(ThreadEventTest, WaiterWakesWhenAnotherThreadTriggers)
{
    ThreadEvent event;
    std::atomic<bool> woke{false};
    // The flag is atomic because both threads use it. If trigger failed to wake the waiter, join
    // would block and the test would hang instead of reporting a failure.
    std::thread waiter([&] {
        event.wait();
        woke = true;
    });
    // Gives the waiter time to reach wait. On a slow machine it may not have got there, but the
    // check still holds, since the flag can't be set before the trigger.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke.load());
    event.trigger();
    waiter.join();
    EXPECT_TRUE(woke.load());
}

TEST(ThreadEventTest, SignalSetBeforeWaitingStaysSetWithoutAutoReset)
{
    ThreadEvent event;
    // No second thread is needed: had the first wait cleared the signal, the second would block
    // for good. Reaching SUCCEED is the result.
    event.trigger();
    event.wait();   // returns at once
    event.wait();   // still signalled
    SUCCEED();
}

TEST(ThreadEventTest, AutoResetClearsTheSignalOnReturn)
{
    ThreadEvent event;
    event.setAutoReset(true);
    event.trigger();
    // Uses up the one signal. The waiter started next must therefore block until the second
    // trigger.
    event.wait();
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        event.wait();
        woke = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke.load());
    event.trigger();
    waiter.join();
    EXPECT_TRUE(woke.load());
}

TEST(ThreadObjectTest, RunsTheFunctionAndJoins)
{
    std::atomic<int> runs{0};
    // Without kSelfDelete the object stays the caller's, to be joined and then deleted.
    auto* thread = new thread_t([&] { ++runs; }, 0);
    EXPECT_TRUE(thread->joinable());
    thread->join();
    thread->join();   // a second join does nothing
    EXPECT_EQ(runs.load(), 1);
    delete thread;
}

TEST(ThreadObjectTest, JoinFromInsideTheThreadReturnsAtOnce)
{
    thread_t* thread = nullptr;
    std::atomic<bool> joinableInside{true};
    // The new thread may run before the assignment to thread is done. It waits on this event,
    // triggered after the assignment, so it never reads the null pointer.
    ThreadEvent stored;
    thread = new thread_t(
        [&] {
            stored.wait();
            joinableInside = thread->joinable();
            // A thread that waits for its own end would never finish. Inside itself it must count
            // as not joinable, and join must return.
            thread->join();
        },
        0);
    stored.trigger();
    thread->join();
    EXPECT_FALSE(joinableInside.load());
    delete thread;
}

TEST(ThreadObjectTest, SelfDeletingObjectEndsItself)
{
    // Under AddressSanitizer a missing delete shows as a leak and a double one as an error.
    ThreadEvent done;
    // The pointer is not kept, because the object deletes itself once its function has run.
    // Joining or deleting it here could touch freed memory.
    new thread_t([&] { done.trigger(); }, thread_t::kSelfDelete);
    done.wait();
    // The trigger comes from inside the function, before the object is gone. The pause gives the
    // deletion time to happen before the test ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SUCCEED();
}

namespace {

void* setFlag(void* argument)
{
    // The argument must be the address of a std::atomic<bool> that outlives the thread. The caller
    // makes sure by waiting before its flag goes out of scope.
    static_cast<std::atomic<bool>*>(argument)->store(true);
    return nullptr;
}

// Blocks in a cancellation point with no stack locals: AddressSanitizer cannot follow the
// unwinding of a cancelled frame that has poisoned locals.
void* sleepForever(void*)
{
    // pause returns after a signal handler has run, so the loop puts the thread back to sleep.
    for (;;) {
        pause();
    }
    return nullptr;
}

}   // namespace

TEST(ThreadFunctionsTest, PriorityOffsetDoesNotStopTheThreadFromStarting)
{
    for (int offset : {0, -1, 1}) {
        SCOPED_TRACE(offset);
        std::atomic<bool> ran{false};
        void* handle = createThread(&setFlag, &ran, offset);
        ASSERT_NE(handle, nullptr);
        // The wait must come before the release, which gives up the handle, and before the end of
        // this pass, which destroys ran while the thread could still write to it.
        EXPECT_EQ(waitForThreadDone(handle), 0);
        releaseThreadHandle(handle);
        EXPECT_TRUE(ran.load());
    }
}

TEST(ThreadFunctionsTest, KillEndsABlockedThreadAndNullHandlesReturn)
{
    void* handle = createThread(&sleepForever, nullptr, 0);
    ASSERT_NE(handle, nullptr);
    killThread(handle);
    killThread(nullptr);
    // A null handle counts as already done and gives 0. Creating a thread without a function gives
    // a null handle, so the two fit together.
    EXPECT_EQ(waitForThreadDone(nullptr), 0);
    EXPECT_EQ(createThread(nullptr, nullptr, 0), nullptr);
}

TEST(ThreadFunctionsTest, SleepOfZeroOrLessReturnsAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    threadSleep(0);
    threadSleep(-5);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    const uint32_t before = Core::Time::getTicks();
    threadSleep(30);
    // The difference is taken in unsigned arithmetic, so it stays right if the counter wraps in
    // between. Allowing 17 ms of slack, at least 13 of the 30 must have passed.
    EXPECT_GE(Core::Time::getTicks() - before, 30u - 17u);
}

TEST(CoreTimeTest, TicksFollowTheMonotonicClockInMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    auto milliseconds = [](Clock::duration d) {
        // Counting microseconds and dividing keeps the fraction, which a cast to whole
        // milliseconds would drop from the bounds below.
        return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(d).count()) / 1000.0;
    };
    // Bounds that hold however the test is preempted between the readings.
    const auto beforeFirst = Clock::now();
    const uint32_t first = Core::Time::getTicks();
    const auto afterFirst = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto beforeSecond = Clock::now();
    const uint32_t second = Core::Time::getTicks();
    const auto afterSecond = Clock::now();
    // Subtracting before converting to double keeps the result right across a wrap: first
    // 4294967290 and second 94 give 100.
    const double ticks = static_cast<double>(second - first);
    // Each tick reading lies between two clock readings. The outer pair gives the longest time
    // that can have passed between them and the inner pair the shortest, so a delay at any point
    // widens the bounds instead of failing the test.
    EXPECT_LE(ticks, milliseconds(afterSecond - beforeFirst) + 17.0);
    EXPECT_GE(ticks, milliseconds(beforeSecond - afterFirst) - 17.0);
    EXPECT_GE(second - first, 100u - 17u);
}
