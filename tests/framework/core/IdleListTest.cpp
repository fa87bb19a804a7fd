// The idle list on the manual UI loop, with stand-in editors.
#include "IdleList.h"
#include "CManualEventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace Tarsis;

namespace {

// Stands in for the toolkit's editor until it lands: counts idle passes.
class FakeEditor : public IPluginEditor
{
public:
    bool isOpen() override { return mOpen; }
    void idle() override
    {
        ++mIdleCount;
        if (mOnIdle) {
            mOnIdle();
        }
    }

    bool mOpen = true;
    int mIdleCount = 0;
    std::function<void()> mOnIdle;
};

class IdleListTest : public ::testing::Test
{
protected:
    void SetUp() override { Core::setCurrentEventLoop(&mLoop); }
    void TearDown() override { Core::setCurrentEventLoop(nullptr); }

    Core::CManualEventLoop mLoop;
};

}   // namespace

TEST_F(IdleListTest, IdlesOpenEditorsEvery25Milliseconds)
{
    IdleList list;
    FakeEditor open;
    FakeEditor closed;
    closed.mOpen = false;
    list.add(&open);
    list.add(&closed);
    ASSERT_TRUE(list.isTimerRunning());
    EXPECT_EQ(mLoop.getTimerCount(), 1);   // one timer for all editors
    mLoop.advance(24);
    EXPECT_EQ(open.mIdleCount, 0);
    mLoop.advance(76);
    EXPECT_EQ(open.mIdleCount, 4);
    EXPECT_EQ(closed.mIdleCount, 0);
}

TEST_F(IdleListTest, TimerStopsTheTickAfterTheLastEditorLeftAndRestartsOnAdd)
{
    IdleList list;
    FakeEditor editor;
    list.add(&editor);
    mLoop.advance(25);
    list.remove(&editor);
    EXPECT_EQ(list.getItemCount(), 1);   // only marked
    mLoop.advance(25);                   // deletes the item, idles nobody
    EXPECT_EQ(editor.mIdleCount, 1);
    EXPECT_EQ(list.getItemCount(), 0);
    EXPECT_TRUE(list.isTimerRunning());
    mLoop.advance(25);   // finds the list empty: removes the timer
    EXPECT_FALSE(list.isTimerRunning());
    EXPECT_EQ(mLoop.getTimerCount(), 0);

    list.add(&editor);
    EXPECT_TRUE(list.isTimerRunning());
    mLoop.advance(25);
    EXPECT_EQ(editor.mIdleCount, 2);
}

TEST_F(IdleListTest, TickSkipsWhileAnotherThreadHoldsTheLock)
{
    IdleList list;
    FakeEditor editor;
    list.add(&editor);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread other([&] {
        list.getLock().enter();
        held = true;
        while (!release) {
            std::this_thread::yield();
        }
        list.getLock().leave();
    });
    while (!held) {
        std::this_thread::yield();
    }
    mLoop.advance(25);
    EXPECT_EQ(editor.mIdleCount, 0);
    release = true;
    other.join();
    mLoop.advance(25);   // the next tick catches up
    EXPECT_EQ(editor.mIdleCount, 1);
}

TEST_F(IdleListTest, EditorMayJoinAndLeaveFromItsOwnIdle)
{
    IdleList list;
    FakeEditor first;
    FakeEditor second;
    first.mOnIdle = [&] {
        list.remove(&first);
        list.add(&second);
    };
    list.add(&first);
    mLoop.advance(25);
    EXPECT_EQ(first.mIdleCount, 1);
    EXPECT_EQ(second.mIdleCount, 0);   // joined during the pass: idled from the next tick on
    mLoop.advance(25);
    EXPECT_EQ(first.mIdleCount, 1);
    EXPECT_EQ(second.mIdleCount, 1);
    mLoop.advance(25);
    EXPECT_EQ(second.mIdleCount, 2);
}

TEST_F(IdleListTest, WithoutALoopEditorsWaitForTheNextAdd)
{
    Core::setCurrentEventLoop(nullptr);
    IdleList list;
    FakeEditor editor;
    list.add(&editor);
    EXPECT_FALSE(list.isTimerRunning());
    Core::setCurrentEventLoop(&mLoop);
    list.add(&editor);
    EXPECT_TRUE(list.isTimerRunning());
}

TEST_F(IdleListTest, DestructionRemovesARunningTimer)
{
    FakeEditor editor;
    {
        IdleList list;
        list.add(&editor);
        EXPECT_EQ(mLoop.getTimerCount(), 1);
    }
    EXPECT_EQ(mLoop.getTimerCount(), 0);
    mLoop.advance(100);   // nothing left to call into the destroyed list
    EXPECT_EQ(editor.mIdleCount, 0);
}

TEST_F(IdleListTest, ANewIntervalReplacesTheRunningTimerOrWaitsForTheNextAdd)
{
    IdleList list;
    FakeEditor editor;
    // Without a timer only the period is stored; the next add installs the timer at that period.
    list.setTimerInterval(10);
    EXPECT_FALSE(list.isTimerRunning());
    EXPECT_EQ(mLoop.getTimerCount(), 0);
    list.add(&editor);
    mLoop.advance(100);
    EXPECT_EQ(editor.mIdleCount, 10);

    // The current period changes nothing; another one replaces the running timer.
    list.setTimerInterval(10);
    EXPECT_EQ(mLoop.getTimerCount(), 1);
    list.setTimerInterval(25);
    EXPECT_EQ(mLoop.getTimerCount(), 1);
    EXPECT_EQ(list.getTimerInterval(), 25);
    editor.mIdleCount = 0;
    mLoop.advance(100);
    EXPECT_EQ(editor.mIdleCount, 4);
}
