// Timers ticked from the host's editor-idle calls.
#include "CEditorIdleEventLoop.h"
#include "IdleList.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Tarsis::CEditorIdleEventLoop;

namespace {

struct Counter
{
    int calls = 0;
    static void tick(void* self) { ++static_cast<Counter*>(self)->calls; }
};

}   // namespace

// Hosts idle at their own pace: the 25 ms timer fires once its period passed, keeps its rhythm
// when the host idles often and does not burst after a stall.
TEST(CEditorIdleEventLoopTest, FiresOnceThePeriodPassed)
{
    struct Case
    {
        const char* name;
        std::vector<uint64_t> idleTimes;   // the first one starts the period
        int expectedCalls;
    };
    const Case cases[] = {
        {"before the period", {1000, 1010, 1024}, 0},
        {"at the period", {1000, 1025}, 1},
        {"every 10 ms for 100 ms", {1000, 1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1100}, 4},
        {"every 20 ms for 100 ms", {1000, 1020, 1040, 1060, 1080, 1100}, 4},
        {"a stall then steady", {1000, 2000, 2010, 2020, 2025}, 2},
        {"the same time twice", {1000, 1030, 1030}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditorIdleEventLoop loop;
        Counter counter;
        loop.installTimer(25, &Counter::tick, &counter);
        for (uint64_t now : c.idleTimes) {
            loop.idleAt(now);
        }
        EXPECT_EQ(counter.calls, c.expectedCalls);
    }
}

TEST(CEditorIdleEventLoopTest, PumpsEventsOnEveryIdleAndOnlyOnTheUIThread)
{
    CEditorIdleEventLoop loop;
    Counter pumps;
    Counter ticks;
    loop.setEventPump(&Counter::tick, &pumps);
    loop.installTimer(25, &Counter::tick, &ticks);
    loop.setUIThread();
    loop.idleAt(0);
    loop.idleAt(10);
    EXPECT_EQ(pumps.calls, 2);

    // The host's idle from another thread than the one that opened the editor does nothing.
    std::thread other([&loop] { EXPECT_EQ(loop.idleAt(100), 0); });
    other.join();
    EXPECT_EQ(pumps.calls, 2);
    EXPECT_EQ(ticks.calls, 0);

    EXPECT_EQ(loop.idleAt(100), 1);
    EXPECT_EQ(pumps.calls, 3);
    loop.setEventPump(nullptr, nullptr);
    loop.idleAt(200);
    EXPECT_EQ(pumps.calls, 3);
}

TEST(CEditorIdleEventLoopTest, CallbacksMayRemoveAndInstallTimers)
{
    struct Client
    {
        CEditorIdleEventLoop* loop;
        Core::IEventLoop::TimerId self = 0;
        Core::IEventLoop::TimerId victim = 0;
        Counter next;
        static void fire(void* data)
        {
            auto* client = static_cast<Client*>(data);
            client->loop->removeTimer(client->self);
            client->loop->removeTimer(client->victim);
            client->loop->installTimer(25, &Counter::tick, &client->next);
        }
    };
    CEditorIdleEventLoop loop;
    Client client{&loop, 0, 0, {}};
    Counter victim;
    client.self = loop.installTimer(25, &Client::fire, &client);
    client.victim = loop.installTimer(25, &Counter::tick, &victim);
    loop.idleAt(0);
    EXPECT_EQ(loop.idleAt(25), 1);   // the victim, due too, was removed before its turn
    EXPECT_EQ(victim.calls, 0);
    EXPECT_FALSE(loop.hasTimer(client.self));
    ASSERT_EQ(loop.getTimerCount(), 1);
    loop.idleAt(30);   // the new timer counts from here
    EXPECT_EQ(loop.idleAt(54), 0);
    EXPECT_EQ(loop.idleAt(55), 1);
    EXPECT_EQ(client.next.calls, 1);
    EXPECT_EQ(loop.installTimer(25, nullptr, nullptr), 0u);
}

TEST(CEditorIdleEventLoopTest, DrivesTheIdleList)
{
    struct Editor : Tarsis::IPluginEditor
    {
        int idles = 0;
        bool isOpen() override { return true; }
        void idle() override { ++idles; }
    } editor;
    CEditorIdleEventLoop loop;
    Core::IEventLoop* previous = Core::getCurrentEventLoop();
    Core::setCurrentEventLoop(&loop);
    {
        Tarsis::IdleList list;
        list.add(&editor);
        ASSERT_EQ(loop.getTimerCount(), 1);
        for (uint64_t now = 0; now <= 100; now += 5) {
            loop.idleAt(now);
        }
        EXPECT_EQ(editor.idles, 4);
        list.remove(&editor);
        loop.idleAt(125);   // drops the item
        loop.idleAt(150);   // finds the list empty
        EXPECT_EQ(loop.getTimerCount(), 0);
    }
    Core::setCurrentEventLoop(previous);
}
