// Timer list on the fake clock: base intervals, rounding, order, removal inside a tick, clients
// destroyed inside a tick, and registration without an event loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CHeadlessPlatform.h"
#include "CTimerObject.h"

namespace Meruv {
namespace {

using CallLog = std::vector<std::string>;

// Logs "name@time+elapsed" for each call and then runs its action.
class CLoggingClient : public CTimerObject
{
public:
    CLoggingClient(const char* name, CallLog* log, CHeadlessPlatform* platform)
        : mName(name), mLog(log), mPlatform(platform)
    {}

    void onTimer(int32_t elapsedMs) override
    {
        // The entry pairs the fake clock's current time with the interval passed in, so
        // slow@240+240 is a call at 240 ms that was told 240 ms had passed. A wrong due time and a
        // wrong elapsed value therefore show up separately.
        mLog->push_back(mName + "@" + std::to_string(mPlatform->milliseconds()) + "+" +
                        std::to_string(elapsedMs));
        ++calls;
        // The action comes last because it may delete this client; no member is read after it
        // returns. The call is already counted by then, so an action can test calls to recognise
        // its first run.
        if (action)
            action();
    }

    std::function<void()> action;
    int calls = 0;

private:
    std::string mName;
    CallLog* mLog;
    CHeadlessPlatform* mPlatform;
};

class TimerFixture : public testing::Test
{
protected:
    CHeadlessPlatform platform;
    CallLog log;
};

// With a base of 15 ms, 250 / 15 is 16 whole ticks, so slow is due after 240 ms instead of 250.
// Over 480 ms that gives 480 / 15 = 32 calls for fast and 480 / 240 = 2 for slow.
TEST_F(TimerFixture, AShorterIntervalLowersTheBaseAndLongerOnesRoundDown)
{
    CLoggingClient slow("slow", &log, &platform);
    CLoggingClient fast("fast", &log, &platform);
    EXPECT_TRUE(RegisterTimerObject(&slow, 250));
    EXPECT_EQ(getTimerBaseIntervalMs(), 250);
    EXPECT_TRUE(RegisterTimerObject(&fast, 15));
    EXPECT_EQ(getTimerBaseIntervalMs(), 15);
    // Both clients share one timer of the event loop; lowering the base must not leave the 250 ms
    // timer running beside the new one.
    EXPECT_EQ(platform.getEventLoop().getTimerCount(), 1);

    platform.advance(480);
    EXPECT_EQ(fast.calls, 32);
    EXPECT_EQ(slow.calls, 2);   // every 16 ticks of 15 ms: 240 ms
    CallLog slowCalls;
    // The search starts at position 0 and goes backwards, so it matches just the lines that begin
    // with the name.
    for (const std::string& line : log)
        if (line.rfind("slow", 0) == 0)
            slowCalls.push_back(line);
    EXPECT_EQ(slowCalls, (CallLog{"slow@240+240", "slow@480+240"}));
}

// The reverse order of registration has to give the same rounding: 250 ms becomes 16 ticks of 15
// ms, so slow is due exactly at 240 ms.
TEST_F(TimerFixture, ALongerIntervalKeepsTheBase)
{
    CLoggingClient fast("fast", &log, &platform);
    CLoggingClient slow("slow", &log, &platform);
    RegisterTimerObject(&fast, 15);
    RegisterTimerObject(&slow, 250);
    EXPECT_EQ(getTimerBaseIntervalMs(), 15);
    platform.advance(240);
    EXPECT_EQ(slow.calls, 1);
    EXPECT_EQ(fast.calls, 16);
}

// The middle client has the longer interval, so the tick at 20 ms is the first on which all three
// are due. It must then take its place between the other two, which rules out an order by
// interval.
TEST_F(TimerFixture, ClientsDueOnOneTickAreCalledInRegistrationOrder)
{
    CLoggingClient first("first", &log, &platform);
    CLoggingClient second("second", &log, &platform);
    CLoggingClient third("third", &log, &platform);
    RegisterTimerObject(&first, 10);
    RegisterTimerObject(&second, 20);
    RegisterTimerObject(&third, 10);
    platform.advance(20);
    EXPECT_EQ(log, (CallLog{"first@10+10", "third@10+10", "first@20+10", "second@20+20", "third@20+10"}));
}

TEST_F(TimerFixture, RemovalKeepsTheTimerUntilTheLastClientLeaves)
{
    CLoggingClient a("a", &log, &platform);
    CLoggingClient b("b", &log, &platform);
    RegisterTimerObject(&a, 20);
    RegisterTimerObject(&b, 20);
    // While another client is left, removal just flags the entry. The list drops it in the sweep
    // of the next tick, and the flagged client is not called on that tick.
    RemoveTimerObject(&a);
    EXPECT_TRUE(isTimerInstalled());
    EXPECT_EQ(getTimerBaseIntervalMs(), 20);
    platform.advance(20);   // the sweep drops a; b is called
    EXPECT_EQ(log, (CallLog{"b@20+20"}));
    EXPECT_EQ(getTimerListCount(), 1);

    // No other client is left this time, so the timer goes and the list empties at once, without
    // waiting for a tick to sweep it.
    RemoveTimerObject(&b);
    EXPECT_FALSE(isTimerInstalled());
    EXPECT_EQ(getTimerListCount(), 0);
    EXPECT_EQ(platform.getEventLoop().getTimerCount(), 0);

    // A client registered afterwards sets a new base.
    RegisterTimerObject(&a, 40);
    EXPECT_EQ(getTimerBaseIntervalMs(), 40);
    RemoveTimerObject(&a);
}

TEST_F(TimerFixture, ReRegisteringChangesTheIntervalAndCancelsAPendingRemoval)
{
    CLoggingClient a("a", &log, &platform);
    CLoggingClient b("b", &log, &platform);
    RegisterTimerObject(&a, 10);
    RegisterTimerObject(&b, 10);
    RemoveTimerObject(&b);
    // The new registration has to replace the flagged entry. Over 30 ms b is called once: a
    // removal still pending would give 0 calls, and the old interval of 10 ms would give 3.
    RegisterTimerObject(&b, 30);
    platform.advance(30);
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 1);
}

TEST_F(TimerFixture, CallNowCallsAtOnceAndTheFirstTimedCallCountsFromRegistration)
{
    // Moving the clock to 7 first keeps registration off any multiple of 25. The first timed call
    // then comes at 7 + 25 = 32, which shows that the period runs from registration and not from
    // time zero.
    platform.advance(7);
    CLoggingClient a("a", &log, &platform);
    RegisterTimerObject(&a, 25, true);
    // The immediate call reports 0 elapsed milliseconds, since no period has passed yet.
    EXPECT_EQ(log, (CallLog{"a@7+0"}));
    platform.advance(25);
    EXPECT_EQ(log.back(), "a@32+25");
}

TEST_F(TimerFixture, AClientThatUnregistersItselfIsNotCalledAgain)
{
    CLoggingClient a("a", &log, &platform);
    CLoggingClient b("b", &log, &platform);
    // The removal happens while the list is being walked. Client b, listed behind a, must still
    // get its call on that tick and on the three after it.
    a.action = [&] { RemoveTimerObject(&a); };
    RegisterTimerObject(&a, 10);
    RegisterTimerObject(&b, 10);
    platform.advance(40);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 4);
}

TEST_F(TimerFixture, ClientsDestroyedInsideATickAreNeverTouchedAgain)
{
    // Each case: who gets destroyed by whom during the first tick, with how many clients listed.
    struct Case
    {
        const char* name;
        bool destroySelf;
        bool withSibling;
    };
    const Case cases[] = {
        {"itself, alone", true, false},
        {"itself, with a sibling", true, true},
        {"a later sibling", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        CLoggingClient* victim = new CLoggingClient("victim", &log, &platform);
        // In the self-destroying cases killer and victim are the same object, so killer must not
        // be used once the first tick has run. The checks on killer below are therefore limited to
        // the other case.
        CLoggingClient* killer = c.destroySelf ? victim : new CLoggingClient("killer", &log, &platform);
        CLoggingClient* sibling =
            c.withSibling && c.destroySelf ? new CLoggingClient("sib", &log, &platform) : nullptr;
        // The closure holds victim by reference, so the null it stores is seen by the test and by
        // later runs of the same action. A surviving killer runs it again at 20 and 30 ms, when
        // deleting the null pointer does nothing.
        killer->action = [&victim] {
            // Nothing of the closure is touched after the delete: it may be the victim's own.
            CLoggingClient* doomed = victim;
            victim = nullptr;
            delete doomed;
        };
        // The killer goes into the list first, so it runs before the victim on the first tick and
        // deletes a client that is due but not yet called.
        if (!c.destroySelf)
            RegisterTimerObject(killer, 10);
        RegisterTimerObject(victim, 10);
        if (sibling != nullptr)
            RegisterTimerObject(sibling, 10);
        platform.advance(30);
        EXPECT_EQ(victim, nullptr);
        for (const std::string& line : log)
            EXPECT_EQ(line.find("victim@20"), std::string::npos);
        if (!c.destroySelf) {
            EXPECT_EQ(killer->calls, 3);
            EXPECT_EQ(log.front().rfind("killer@", 0), 0u);
            EXPECT_EQ(log.size(), 3u);   // the victim, listed after its killer, never ran
            killer->action = nullptr;
            delete killer;
        }
        if (sibling != nullptr) {
            EXPECT_EQ(sibling->calls, 3);
            delete sibling;
        }
        // The deletes above may leave flagged entries behind. Two more periods let the sweep run,
        // so the next case starts with an empty list.
        platform.advance(20);   // sweeps what was flagged
        EXPECT_EQ(getTimerListCount(), 0);
    }
}

TEST_F(TimerFixture, ClientsRegisteredInsideATickJoinTheList)
{
    CLoggingClient a("a", &log, &platform);
    CLoggingClient late("late", &log, &platform);
    a.action = [&] {
        // The call counter is raised before the action runs, so this holds during the first call
        // alone. Without the test, late would be registered again on each tick.
        if (a.calls == 1)
            RegisterTimerObject(&late, 10);
    };
    RegisterTimerObject(&a, 10);
    platform.advance(30);
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(late.calls, 2);   // from its first full period on: 20 and 30
    // The order is a@10, a@20, late@20: the newcomer is skipped on the tick that added it and then
    // comes after the client that registered it.
    EXPECT_EQ(log[2], "late@20+10");
    RemoveTimerObject(&late);
}

TEST(CTimerObjectNoLoopTest, WithoutAnEventLoopTheClientWaitsForTheNextRegistration)
{
    CallLog log;
    {
        // The test means nothing if a loop is already current, so it stops here in that case.
        ASSERT_EQ(Core::getCurrentEventLoop(), nullptr);
        class CCounting : public CTimerObject
        {
        public:
            void onTimer(int32_t) override { ++calls; }
            int calls = 0;
        };
        CCounting waiting;
        // False says that no timer could be started, not that the client was refused: it stays in
        // the list, as the count of 1 shows.
        EXPECT_FALSE(RegisterTimerObject(&waiting, 20));
        EXPECT_EQ(getTimerListCount(), 1);

        CHeadlessPlatform platform;
        CCounting other;
        // Registering other, now that a loop exists, starts the timer for the whole list. Both
        // clients are then called at 20 and 40 ms.
        EXPECT_TRUE(RegisterTimerObject(&other, 20));
        platform.advance(40);
        EXPECT_EQ(waiting.calls, 2);
        EXPECT_EQ(other.calls, 2);
        RemoveTimerObject(&other);
        RemoveTimerObject(&waiting);
        platform.advance(20);
    }
    // The check stands outside the block, so the clients and the platform are already destroyed
    // and nothing of them may remain in the list.
    EXPECT_EQ(getTimerListCount(), 0);
    EXPECT_FALSE(isTimerInstalled());
}

}   // namespace
}   // namespace Meruv
