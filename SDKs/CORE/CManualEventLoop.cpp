// CManualEventLoop: timers fired from advance().
#include "CManualEventLoop.h"

#include <algorithm>

namespace Core {

IEventLoop::TimerId CManualEventLoop::installTimer(uint32_t periodMs, TimerProc proc, void* userData)
{
    if (!proc) {
        return 0;
    }
    // A zero period would fire forever within one advance(): treat it as 1 ms.
    const uint32_t period = std::max<uint32_t>(periodMs, 1);
    const TimerId id = mNextId++;
    mTimers.push_back({id, period, mNowMs + period, proc, userData});
    return id;
}

void CManualEventLoop::removeTimer(TimerId id)
{
    std::erase_if(mTimers, [id](const Timer& timer) { return timer.id == id; });
}

CManualEventLoop::Timer* CManualEventLoop::find(TimerId id)
{
    auto it =
        std::find_if(mTimers.begin(), mTimers.end(), [id](const Timer& timer) { return timer.id == id; });
    return it == mTimers.end() ? nullptr : &*it;
}

bool CManualEventLoop::hasTimer(TimerId id) const
{
    return std::any_of(mTimers.begin(), mTimers.end(), [id](const Timer& timer) { return timer.id == id; });
}

uint32_t CManualEventLoop::getPeriodMs(TimerId id) const
{
    for (const Timer& timer : mTimers) {
        if (timer.id == id) {
            return timer.periodMs;
        }
    }
    return 0;
}

int CManualEventLoop::advance(uint32_t milliseconds)
{
    const uint64_t target = mNowMs + milliseconds;
    int calls = 0;
    for (;;) {
        // The list may change inside any callback, so the next due timer is searched afresh
        // each time and only its id and a copy of its callback are held across the call.
        const Timer* next = nullptr;
        for (const Timer& timer : mTimers) {
            if (timer.dueMs <= target && (!next || timer.dueMs < next->dueMs)) {
                next = &timer;
            }
        }
        if (!next) {
            break;
        }
        const Timer fired = *next;
        mNowMs = fired.dueMs;
        if (Timer* timer = find(fired.id)) {
            timer->dueMs += timer->periodMs;
        }
        fired.proc(fired.userData);
        ++calls;
    }
    mNowMs = target;
    return calls;
}

}   // namespace Core
