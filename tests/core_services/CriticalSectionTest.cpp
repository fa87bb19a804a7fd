// Recursive entering, zero-timeout try-enter across threads, and the scoped holder.
#include "CriticalSection.h"
#include "AutoLock.h"
#include "AutoTryLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using Core::Threads::AutoLock;
using Core::Threads::AutoTryLock;
using Core::Threads::CriticalSection;

namespace {

// Asks from another thread whether the section can be taken right now.
bool otherThreadCanEnter(CriticalSection& section)
{
    // A plain bool is enough: join() orders the other thread's write before the read below. The
    // question needs a second thread because the section lets its holder enter again, so asking on
    // the holder's own thread would succeed.
    bool got = false;
    std::thread other([&] {
        got = section.tryEnter();
        if (got) {
            section.leave();
        }
    });
    other.join();
    return got;
}

// Holds the section on a thread of its own from construction until release().
class CHolderThread
{
public:
    explicit CHolderThread(CriticalSection& section)
        : mThread([this, &section] {
              section.enter();
              mHeld = true;
              while (!mRelease) {
                  std::this_thread::yield();
              }
              section.leave();
          })
    {
        // Returns only once the section is really held, so a test can rely on it being taken right
        // after construction.
        while (!mHeld) {
            std::this_thread::yield();
        }
    }
    ~CHolderThread() { release(); }
    // May be called more than once: after the first join the thread is no longer joinable, so the
    // destructor's call does nothing. On return the section has been left. The section must
    // outlive this object, hence it is declared first in the tests.
    void release()
    {
        mRelease = true;
        if (mThread.joinable()) {
            mThread.join();
        }
    }

private:
    std::atomic<bool> mHeld{false};
    std::atomic<bool> mRelease{false};
    // Declared last because members are initialised in declaration order: the thread reads both
    // flags as soon as it starts.
    std::thread mThread;
};

}   // namespace

TEST(CriticalSectionTest, HolderReentersAndMustLeaveAsOftenAsItEntered)
{
    // Three enters take the depth to 3, and the leaves bring it to 2, 1 and 0; another thread gets
    // in only at 0.
    CriticalSection section;
    section.enter();
    EXPECT_TRUE(section.tryEnter());   // the holder enters again without waiting
    section.enter();
    EXPECT_FALSE(otherThreadCanEnter(section));
    section.leave();
    EXPECT_FALSE(otherThreadCanEnter(section));
    section.leave();
    EXPECT_FALSE(otherThreadCanEnter(section));
    section.leave();
    EXPECT_TRUE(otherThreadCanEnter(section));
}

TEST(CriticalSectionTest, TryEnterOnSectionHeldElsewhereFailsAtOnce)
{
    CriticalSection section;
    CHolderThread holder(section);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(section.tryEnter());
    // The bound is generous so that a busy machine does not fail the test; it only tells an
    // immediate refusal from a wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    holder.release();

    ASSERT_TRUE(section.tryEnter());   // free again: taken, and the caller must leave
    EXPECT_FALSE(otherThreadCanEnter(section));
    section.leave();
}

TEST(CriticalSectionTest, EnterWaitsUntilTheHolderLeaves)
{
    CriticalSection section;
    std::atomic<int> stage{0};
    section.enter();
    std::thread waiter([&] {
        section.enter();
        stage = 2;
        section.leave();
    });
    // Gives the waiter time to reach enter(). If it is slower than 20 ms, stage is still 0, so the
    // sleep can never cause a false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(stage.load(), 0);
    section.leave();
    waiter.join();
    EXPECT_EQ(stage.load(), 2);
}

TEST(CriticalSectionTest, AutoLockHoldsForItsScopeAndIgnoresNull)
{
    CriticalSection section;
    {
        AutoLock lock(&section);
        EXPECT_FALSE(otherThreadCanEnter(section));
    }
    EXPECT_TRUE(otherThreadCanEnter(section));
    {
        // Passes if construction and destruction with a null section simply do nothing.
        AutoLock nothing(nullptr);
    }
}

TEST(CriticalSectionTest, AutoTryLockLeavesOnlyWhatItEntered)
{
    CriticalSection section;
    {
        AutoTryLock lock(&section);
        EXPECT_TRUE(lock.isEntered());
        EXPECT_FALSE(otherThreadCanEnter(section));
    }
    EXPECT_TRUE(otherThreadCanEnter(section));

    // Held by another thread: the holder gives up at once and must not leave the other's enter.
    CHolderThread holder(section);
    {
        AutoTryLock lock(&section);
        EXPECT_FALSE(lock.isEntered());
    }
    // Asked on the thread that ran the failed attempt: had the scope's end released the section,
    // this would succeed.
    EXPECT_FALSE(section.tryEnter());   // still the other thread's
    holder.release();
    EXPECT_TRUE(otherThreadCanEnter(section));

    AutoTryLock nothing(nullptr);
    EXPECT_FALSE(nothing.isEntered());
}

TEST(CriticalSectionTest, FreedSectionRefusesAndReinitialises)
{
    CriticalSection section;
    section.freeSection();
    EXPECT_FALSE(section.tryEnter());
    section.initSection();
    // Asserted, not just expected, so that leave() never runs on a section that was not entered.
    ASSERT_TRUE(section.tryEnter());
    section.leave();
}
