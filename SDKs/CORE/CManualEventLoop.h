// An event loop driven by hand: tests and headless runs advance its clock explicitly.
#pragma once

#include "IEventLoop.h"

#include <vector>

namespace Core {

// Time only moves in advance(). Timers fire in the order of their due times (ties in the order
// they were installed); a timer installed during a callback first fires a full period after
// the moment it was installed.
class CManualEventLoop : public IEventLoop
{
public:
    TimerId installTimer(uint32_t periodMs, TimerProc proc, void* userData) override;
    void removeTimer(TimerId id) override;

    // Moves the clock forward, firing every timer that falls due on the way. Returns the
    // number of callbacks made.
    int advance(uint32_t milliseconds);

    uint64_t nowMs() const { return mNowMs; }
    int getTimerCount() const { return static_cast<int>(mTimers.size()); }
    bool hasTimer(TimerId id) const;
    uint32_t getPeriodMs(TimerId id) const;   // 0 when no such timer

private:
    struct Timer
    {
        TimerId id;
        uint32_t periodMs;
        uint64_t dueMs;
        TimerProc proc;
        void* userData;
    };

    Timer* find(TimerId id);

    std::vector<Timer> mTimers;
    uint64_t mNowMs = 0;
    TimerId mNextId = 1;
};

}   // namespace Core
