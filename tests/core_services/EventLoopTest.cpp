// The UI-loop timer seam and its manual backend.
#include "CManualEventLoop.h"
#include "IEventLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Core::CManualEventLoop;
using Core::IEventLoop;

namespace {

// A timer whose callback runs a test-provided function.
struct Probe
{
    // The loop may be set later, but must be set before the timer first fires, because fire()
    // reads the time from it.
    explicit Probe(CManualEventLoop* owner = nullptr) : loop(owner) {}

    std::function<void()> onFire;
    int calls = 0;
    std::vector<uint64_t> times;
    CManualEventLoop* loop = nullptr;

    // Static so that it fits the plain callback pointer; self is the pointer passed at
    // installation. The call is recorded before onFire runs, so onFire already sees it counted.
    static void fire(void* self)
    {
        auto* probe = static_cast<Probe*>(self);
        ++probe->calls;
        probe->times.push_back(probe->loop->nowMs());
        if (probe->onFire) {
            probe->onFire();
        }
    }
};

// Clears the current loop even when an ASSERT leaves the test early, so no later test finds a
// pointer to a destroyed loop. It sets null instead of restoring the earlier loop, so scopes must
// not be nested.
class CurrentLoopScope
{
public:
    explicit CurrentLoopScope(IEventLoop* loop) { Core::setCurrentEventLoop(loop); }
    ~CurrentLoopScope() { Core::setCurrentEventLoop(nullptr); }
};

}   // namespace

TEST(CManualEventLoopTest, FiresAfterEachPeriodInDueOrder)
{
    CManualEventLoop loop;
    Probe fast(&loop);
    Probe slow(&loop);
    loop.installTimer(25, &Probe::fire, &fast);
    loop.installTimer(40, &Probe::fire, &slow);
    // One millisecond short of the first period, so nothing is due; the next 76 ms bring the clock
    // to 100.
    EXPECT_EQ(loop.advance(24), 0);
    EXPECT_EQ(loop.advance(76), 6);   // fast at 25, 50, 75, 100; slow at 40, 80
    EXPECT_EQ(fast.times, (std::vector<uint64_t>{25, 50, 75, 100}));
    EXPECT_EQ(slow.times, (std::vector<uint64_t>{40, 80}));
}

TEST(CManualEventLoopTest, CallbackMayRemoveItselfAndInstallOthers)
{
    CManualEventLoop loop;
    Probe once(&loop);
    Probe later(&loop);
    IEventLoop::TimerId onceId = loop.installTimer(10, &Probe::fire, &once);
    // Captures onceId by reference and is set before the clock moves, so the callback removes the
    // right timer.
    once.onFire = [&] {
        loop.removeTimer(onceId);
        loop.installTimer(10, &Probe::fire, &later);
    };
    loop.advance(100);
    EXPECT_EQ(once.calls, 1);
    EXPECT_FALSE(loop.hasTimer(onceId));
    // Installed at 10 ms inside the callback: first call a full period later.
    ASSERT_FALSE(later.times.empty());
    EXPECT_EQ(later.times.front(), 20u);
    // Due at 20, 30 and so on up to 100, within the same advance() that installed it: 9 calls.
    EXPECT_EQ(later.calls, 9);
}

TEST(CManualEventLoopTest, CallbackMayRemoveAnotherTimerDueInTheSameStep)
{
    CManualEventLoop loop;
    Probe first(&loop);
    Probe second(&loop);
    // Both timers fall due at 10 ms, and the one installed first runs first; its callback must
    // stop the second before its turn in that step.
    loop.installTimer(10, &Probe::fire, &first);
    IEventLoop::TimerId secondId = loop.installTimer(10, &Probe::fire, &second);
    first.onFire = [&] { loop.removeTimer(secondId); };
    loop.advance(30);
    EXPECT_EQ(first.calls, 3);
    EXPECT_EQ(second.calls, 0);
}

TEST(EventLoopTimerTest, InstallGoesToTheCurrentLoopAndRemoveToItsOwn)
{
    Probe probe;
    EXPECT_FALSE(Core::installEventLoopTimer(25, &Probe::fire, &probe).isInstalled());   // no loop yet

    CManualEventLoop first;
    CManualEventLoop second;
    probe.loop = &first;
    Core::EventLoopTimer timer;
    {
        CurrentLoopScope scope(&first);
        timer = Core::installEventLoopTimer(25, &Probe::fire, &probe);
        ASSERT_TRUE(timer.isInstalled());
        EXPECT_EQ(first.getPeriodMs(timer.id), 25u);
        // Makes another loop current before the removal, so the timer can only be found through
        // the loop its handle remembers.
        Core::setCurrentEventLoop(&second);
        Core::removeEventLoopTimer(timer);
    }
    EXPECT_FALSE(timer.isInstalled());
    // Checked on the loop itself as well, since an emptied handle alone would not prove that the
    // timer is gone.
    EXPECT_EQ(first.getTimerCount(), 0);
    first.advance(100);
    EXPECT_EQ(probe.calls, 0);
    Core::removeEventLoopTimer(timer);   // an empty handle is ignored
}
