// The main run loop's timers: repeats, one-shots, invalidation from a callout, late timers.
#include "CFRunLoop.h"

#include <gtest/gtest.h>

namespace {

// Each timer here counts its firings into a Fired record, and the tests compare the counts after
// running the main loop for a short, bounded time. addTimer passes the record's address through
// the timer context and countFire gets it back as info, so a record must outlive its timer's last
// firing. The caller owns the reference addTimer returns and releases it once the timer is
// invalid.
struct Fired
{
    int count = 0;
    bool invalidateOnSecond = false;
};

void countFire(CFRunLoopTimerRef timer, void* info)
{
    auto* fired = static_cast<Fired*>(info);
    if (++fired->count == 2 && fired->invalidateOnSecond) {
        CFRunLoopTimerInvalidate(timer);
    }
}

CFRunLoopTimerRef addTimer(Fired& fired, double firstInSeconds, double intervalSeconds)
{
    CFRunLoopTimerContext context{0, &fired, nullptr, nullptr, nullptr};
    CFRunLoopTimerRef timer =
        CFRunLoopTimerCreate(kCFAllocatorDefault, CFAbsoluteTimeGetCurrent() + firstInSeconds,
                             intervalSeconds, 0, 0, &countFire, &context);
    CFRunLoopAddTimer(CFRunLoopGetMain(), timer, kCFRunLoopCommonModes);
    return timer;
}

}   // namespace

TEST(CFRunLoopTest, TimersFireWhileTheLoopRuns)
{
    // A mode without timers ends the run as finished instead of waiting out the 10 ms.
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.01, false), kCFRunLoopRunFinished);

    Fired repeating;
    Fired once;
    Fired stopsItself;
    stopsItself.invalidateOnSecond = true;
    CFRunLoopTimerRef timers[] = {addTimer(repeating, 0.005, 0.01), addTimer(once, 0.005, 0.0),
                                  addTimer(stopsItself, 0.0, 0.005)};
    EXPECT_EQ(repeating.count, 0);   // nothing fires until the loop runs
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.1, false), kCFRunLoopRunTimedOut);
    // Firings are due at 5, 15 ... 95 ms, so 100 ms has room for ten; the bounds leave slack for a
    // busy machine.
    EXPECT_GE(repeating.count, 5);
    EXPECT_LE(repeating.count, 11);
    EXPECT_EQ(once.count, 1);
    EXPECT_EQ(stopsItself.count, 2);
    EXPECT_FALSE(CFRunLoopTimerIsValid(timers[1]));
    EXPECT_FALSE(CFRunLoopTimerIsValid(timers[2]));
    EXPECT_TRUE(CFRunLoopTimerIsValid(timers[0]));

    // This was the last valid timer, so the next run finds nothing to wait for and reports
    // finished, not timed out.
    CFRunLoopTimerInvalidate(timers[0]);
    const int stopped = repeating.count;
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.02, false), kCFRunLoopRunFinished);
    EXPECT_EQ(repeating.count, stopped);
    for (CFRunLoopTimerRef timer : timers) {
        EXPECT_EQ(CFGetRetainCount(timer), 1);   // the loop gave back its references
        CFRelease(timer);
    }
}

TEST(CFRunLoopTest, ALateTimerFiresOnceNotOncePerMissedPeriod)
{
    Fired late;
    CFRunLoopTimerRef timer = addTimer(late, -1.0, 0.01);   // a second overdue
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.0, false);
    EXPECT_EQ(late.count, 1);
    CFRunLoopTimerInvalidate(timer);
    CFRelease(timer);
}
