// The bundle's editor tick on the run loops hosts lend to editor views.
#include "CRunLoopTicker.h"
#include "CEditorIdleEventLoop.h"
#include "CHostPlugFrame.h"
#include "CRunLoopFdHandler.h"
#include "IdleList.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Steinberg;
using Tarsis::CRunLoopTicker;
using TarsisTestHost::CHostPlugFrame;

namespace {

struct Counter
{
    int calls = 0;
    static void tick(void* self) { ++static_cast<Counter*>(self)->calls; }
};

// The run loop a view would get from its frame by asking for it.
Linux::IRunLoop* askRunLoop(CHostPlugFrame& frame)
{
    void* runLoop = nullptr;
    if (frame.queryInterface(Linux::IRunLoop::iid.bytes, &runLoop) != kResultOk) {
        return nullptr;
    }
    auto* loop = static_cast<Linux::IRunLoop*>(runLoop);
    loop->release();   // the frame outlives the test; the ticker takes its own reference
    return loop;
}

}   // namespace

TEST(CRunLoopTickerTest, OneTimerOnTheFirstViewsLoopMovesWhenThatViewCloses)
{
    CHostPlugFrame first;
    CHostPlugFrame second;
    CHostPlugFrame third;
    Counter ticks;
    {
        CRunLoopTicker ticker(&Counter::tick, &ticks);
        EXPECT_EQ(ticker.getActiveRunLoop(), nullptr);
        ticker.addRunLoop(askRunLoop(first));
        ticker.addRunLoop(askRunLoop(second));
        ticker.addRunLoop(askRunLoop(third));
        ASSERT_EQ(first.getTimerCount(), 1);
        EXPECT_EQ(second.getTimerCount(), 0);
        EXPECT_EQ(first.fireTimers(), 1);
        EXPECT_EQ(ticks.calls, 1);
        EXPECT_EQ(first.references(), 2u);   // the ticker holds the loops it was offered

        // A later view closing moves nothing.
        ticker.removeRunLoop(askRunLoop(third));
        EXPECT_EQ(first.getTimerCount(), 1);
        EXPECT_EQ(third.references(), 1u);

        // The view that carries the timer closes: it moves, period kept.
        ticker.removeRunLoop(askRunLoop(first));
        EXPECT_EQ(first.getTimerCount(), 0);
        ASSERT_EQ(second.getTimerCount(), 1);
        EXPECT_EQ(ticker.getActiveRunLoop(), askRunLoop(second));
        second.fireTimers();
        EXPECT_EQ(ticks.calls, 2);

        // Unknown loops and null are ignored.
        ticker.removeRunLoop(askRunLoop(third));
        ticker.removeRunLoop(nullptr);
        ticker.addRunLoop(nullptr);
        EXPECT_EQ(ticker.getRunLoopCount(), 1);
    }
    // Going away takes everything back from the host.
    EXPECT_EQ(second.getTimerCount(), 0);
    EXPECT_EQ(second.references(), 1u);
}

TEST(CRunLoopTickerTest, TwoViewsOnOneHostLoopKeepTheTimerThere)
{
    CHostPlugFrame frame;
    CRunLoopTicker ticker(&Counter::tick, nullptr);
    ticker.addRunLoop(askRunLoop(frame));
    ticker.addRunLoop(askRunLoop(frame));
    ticker.removeRunLoop(askRunLoop(frame));
    EXPECT_EQ(frame.getTimerCount(), 1);
    ticker.removeRunLoop(askRunLoop(frame));
    EXPECT_EQ(frame.getTimerCount(), 0);
    EXPECT_EQ(frame.references(), 1u);
}

// The host's 25 ms timer ticks the bundle's editor loop, where the idle list has its timer.
TEST(CRunLoopTickerTest, DrivesTheIdleListFromTheHostLoop)
{
    struct Editor : Tarsis::IPluginEditor
    {
        int idles = 0;
        bool isOpen() override { return true; }
        void idle() override { ++idles; }
    } editor;

    CHostPlugFrame frame;
    CRunLoopTicker ticker;
    Tarsis::CEditorIdleEventLoop& loop = Tarsis::CEditorIdleEventLoop::bundleLoop();
    loop.setUIThread();
    Core::IEventLoop* previous = Core::getCurrentEventLoop();
    Core::setCurrentEventLoop(&loop);
    ticker.addRunLoop(askRunLoop(frame));
    {
        Tarsis::IdleList list;
        list.add(&editor);
        frame.runFor(200);
        EXPECT_GE(editor.idles, 3);
        EXPECT_LE(editor.idles, 8);
        list.remove(&editor);
        frame.runFor(150);   // one tick drops the item, the next finds the list empty
        EXPECT_FALSE(list.isTimerRunning());
    }
    ticker.removeRunLoop(askRunLoop(frame));
    Core::setCurrentEventLoop(previous);
}

TEST(CRunLoopTickerTest, DescriptorHandlerRunsWhenReadable)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    CHostPlugFrame frame;
    Counter counter;
    auto* handler = new Tarsis::CRunLoopFdHandler(&Counter::tick, &counter);
    ASSERT_EQ(frame.registerEventHandler(handler, pipeFds[0]), kResultTrue);
    frame.runFor(5);
    EXPECT_EQ(counter.calls, 0);
    ASSERT_EQ(::write(pipeFds[1], "x", 1), 1);
    frame.runFor(5);
    EXPECT_GE(counter.calls, 1);

    // Cancelled before the host lets go: a late call does nothing.
    handler->cancel();
    const int calls = counter.calls;
    frame.runFor(5);
    EXPECT_EQ(counter.calls, calls);
    EXPECT_EQ(frame.unregisterEventHandler(handler), kResultTrue);
    handler->release();
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}
