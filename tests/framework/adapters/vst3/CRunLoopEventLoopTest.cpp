// The bundle's timers on the run loops hosts lend to editor views.
#include "CRunLoopEventLoop.h"
#include "CHostPlugFrame.h"
#include "CRunLoopFdHandler.h"
#include "IdleList.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

using namespace Steinberg;
using Tarsis::CRunLoopEventLoop;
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
    loop->release();   // the frame outlives the test; the event loop takes its own reference
    return loop;
}

}   // namespace

TEST(CRunLoopEventLoopTest, TimersWaitForALoopThenRunOnIt)
{
    CHostPlugFrame frame;
    Counter counter;
    {
        CRunLoopEventLoop loop;
        const auto id = loop.installTimer(25, &Counter::tick, &counter);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(frame.getTimerCount(), 0);

        loop.addRunLoop(askRunLoop(frame));
        ASSERT_EQ(frame.getTimerCount(), 1);
        EXPECT_EQ(frame.fireTimers(), 1);
        EXPECT_EQ(counter.calls, 1);
        EXPECT_EQ(frame.references(), 2u);   // the event loop holds the run loop

        loop.removeTimer(id);
        EXPECT_EQ(frame.getTimerCount(), 0);
        EXPECT_EQ(frame.fireTimers(), 0);
        EXPECT_EQ(loop.installTimer(10, nullptr, nullptr), 0u);
        loop.installTimer(40, &Counter::tick, &counter);
        EXPECT_EQ(frame.getTimerCount(), 1);
    }
    // Going away takes everything back from the host.
    EXPECT_EQ(frame.getTimerCount(), 0);
    EXPECT_EQ(frame.references(), 1u);
}

TEST(CRunLoopEventLoopTest, TimersMoveWhenTheFirstViewsLoopLeaves)
{
    CHostPlugFrame first;
    CHostPlugFrame second;
    CHostPlugFrame third;
    CRunLoopEventLoop loop;
    Counter idle;
    Counter fast;
    loop.installTimer(25, &Counter::tick, &idle);
    loop.installTimer(10, &Counter::tick, &fast);

    loop.addRunLoop(askRunLoop(first));
    loop.addRunLoop(askRunLoop(second));
    loop.addRunLoop(askRunLoop(third));
    EXPECT_EQ(first.getTimerCount(), 2);
    EXPECT_EQ(second.getTimerCount(), 0);

    // A later view closing moves nothing.
    loop.removeRunLoop(askRunLoop(third));
    EXPECT_EQ(first.getTimerCount(), 2);
    EXPECT_EQ(third.references(), 1u);

    // The view that carries the timers closes: they move, periods kept.
    loop.removeRunLoop(askRunLoop(first));
    EXPECT_EQ(first.getTimerCount(), 0);
    ASSERT_EQ(second.getTimerCount(), 2);
    EXPECT_EQ(second.fireTimers(), 2);
    EXPECT_EQ(idle.calls, 1);
    EXPECT_EQ(fast.calls, 1);
    EXPECT_EQ(loop.getActiveRunLoop(), askRunLoop(second));

    loop.removeRunLoop(askRunLoop(second));
    EXPECT_EQ(second.getTimerCount(), 0);
    EXPECT_EQ(loop.getActiveRunLoop(), nullptr);
    EXPECT_EQ(loop.getTimerCount(), 2);   // waiting for the next view

    loop.removeRunLoop(askRunLoop(second));   // unknown loops and null are ignored
    loop.removeRunLoop(nullptr);
    loop.addRunLoop(nullptr);
    EXPECT_EQ(loop.getRunLoopCount(), 0);
}

TEST(CRunLoopEventLoopTest, TwoViewsOnOneHostLoopKeepTheTimersThere)
{
    CHostPlugFrame frame;
    CRunLoopEventLoop loop;
    Counter counter;
    loop.installTimer(25, &Counter::tick, &counter);
    loop.addRunLoop(askRunLoop(frame));
    loop.addRunLoop(askRunLoop(frame));
    loop.removeRunLoop(askRunLoop(frame));
    EXPECT_EQ(frame.getTimerCount(), 1);
    loop.removeRunLoop(askRunLoop(frame));
    EXPECT_EQ(frame.getTimerCount(), 0);
    EXPECT_EQ(frame.references(), 1u);
}

TEST(CRunLoopEventLoopTest, ACallbackMayRemoveItselfAndInstallAnother)
{
    CHostPlugFrame frame;
    CRunLoopEventLoop loop;
    loop.addRunLoop(askRunLoop(frame));

    struct Client
    {
        CRunLoopEventLoop* loop;
        Core::IEventLoop::TimerId id = 0;
        Counter next;
        static void once(void* self)
        {
            auto* client = static_cast<Client*>(self);
            client->loop->removeTimer(client->id);
            client->loop->installTimer(25, &Counter::tick, &client->next);
        }
    } client{&loop, 0, {}};
    client.id = loop.installTimer(25, &Client::once, &client);
    EXPECT_EQ(frame.fireTimers(), 1);
    EXPECT_EQ(loop.getTimerCount(), 1);
    EXPECT_EQ(frame.fireTimers(), 1);
    EXPECT_EQ(client.next.calls, 1);
    loop.removeRunLoop(askRunLoop(frame));
}

// The bundle's idle list installs its 25 ms timer through the current event loop and so lands
// on the host's run loop.
TEST(CRunLoopEventLoopTest, DrivesTheIdleListFromTheHostLoop)
{
    struct Editor : Tarsis::IPluginEditor
    {
        int idles = 0;
        bool isOpen() override { return true; }
        void idle() override { ++idles; }
    } editor;

    CHostPlugFrame frame;
    CRunLoopEventLoop loop;
    Core::IEventLoop* previous = Core::getCurrentEventLoop();
    Core::setCurrentEventLoop(&loop);
    loop.addRunLoop(askRunLoop(frame));
    {
        Tarsis::IdleList list;
        list.add(&editor);
        ASSERT_EQ(frame.getTimerCount(), 1);
        frame.runFor(120);
        EXPECT_GE(editor.idles, 3);
        EXPECT_LE(editor.idles, 5);
        list.remove(&editor);
        frame.fireTimers();   // drops the item
        frame.fireTimers();   // finds the list empty and stops the timer
        EXPECT_EQ(frame.getTimerCount(), 0);
    }
    loop.removeRunLoop(askRunLoop(frame));
    Core::setCurrentEventLoop(previous);
}

TEST(CRunLoopEventLoopTest, DescriptorHandlerRunsWhenReadable)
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
