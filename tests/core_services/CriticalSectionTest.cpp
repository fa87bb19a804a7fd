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

}   // namespace

TEST(CriticalSectionTest, HolderReentersAndMustLeaveAsOftenAsItEntered)
{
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
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        section.enter();
        held = true;
        while (!release) {
            std::this_thread::yield();
        }
        section.leave();
    });
    while (!held) {
        std::this_thread::yield();
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(section.tryEnter());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    release = true;
    holder.join();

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
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        section.enter();
        held = true;
        while (!release) {
            std::this_thread::yield();
        }
        section.leave();
    });
    while (!held) {
        std::this_thread::yield();
    }
    {
        AutoTryLock lock(&section);
        EXPECT_FALSE(lock.isEntered());
    }
    EXPECT_FALSE(section.tryEnter());   // still the other thread's
    release = true;
    holder.join();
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
    ASSERT_TRUE(section.tryEnter());
    section.leave();
}
