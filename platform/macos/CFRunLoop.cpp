// The main run loop's timers.
#include "CFRunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace MacOS {

// Keeps the main loop's timers and fires them on the thread that calls run. Timers enter through
// add, and leave through remove, which CFRunLoopTimerInvalidate calls once it has cleared the
// timer's mValid flag. One mutex guards the timer list and each listed timer's fire date and loop
// pointer; run drops it before callouts and sleeps. The loop holds one reference per listed timer,
// and run takes another for each timer it is about to fire.
class CFRunLoopObject
{
public:
    void add(CFRunLoopTimerObject* timer)
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Invalidate clears mValid before it takes this lock. So either this check sees the
        // cleared flag, or the later remove finds the timer in the list.
        if (!timer->mValid || timer->mLoop != nullptr) {
            return;
        }
        CFRetain(timer);
        timer->mLoop = this;
        mTimers.push_back(timer);
    }

    void remove(CFRunLoopTimerObject* timer)
    {
        {
            std::lock_guard<std::mutex> lock(mLock);
            auto it = std::find(mTimers.begin(), mTimers.end(), timer);
            if (it == mTimers.end()) {
                return;
            }
            mTimers.erase(it);
            timer->mLoop = nullptr;
        }
        // Done after the lock is gone: this may be the last reference, and the destructor then
        // calls the context's release function, which may call back into the loop.
        CFRelease(timer);
    }

    SInt32 run(CFTimeInterval seconds)
    {
        // Zero or negative seconds still give one pass that fires what is due.
        const CFAbsoluteTime end = CFAbsoluteTimeGetCurrent() + std::max(seconds, 0.0);
        for (;;) {
            std::vector<CFRunLoopTimerObject*> due;
            CFAbsoluteTime next = end;
            const CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
            {
                std::lock_guard<std::mutex> lock(mLock);
                if (mTimers.empty()) {
                    return kCFRunLoopRunFinished;
                }
                for (CFRunLoopTimerObject* timer : mTimers) {
                    if (timer->mFireDate <= now) {
                        CFRetain(timer);   // kept across its callout, which may invalidate it
                        due.push_back(timer);
                        // Counting from the old date avoids drift: due at 10.0 with interval 1 and
                        // handled at 10.2, the next date is 11.0. The maximum with now keeps a
                        // very late timer's date from staying in the past.
                        timer->mFireDate =
                            timer->mInterval > 0.0 ? std::max(timer->mFireDate + timer->mInterval, now) : now;
                    } else {
                        next = std::min(next, timer->mFireDate);
                    }
                }
            }
            // No lock is held here, because callouts may add or invalidate timers and the mutex is
            // not recursive.
            for (CFRunLoopTimerObject* timer : due) {
                // An earlier callout of this pass may have invalidated this timer.
                if (timer->mValid) {
                    timer->mCallout(timer, timer->mContext.info);
                    if (timer->mInterval <= 0.0) {
                        CFRunLoopTimerInvalidate(timer);
                    }
                }
                CFRelease(timer);
            }
            const CFAbsoluteTime after = CFAbsoluteTimeGetCurrent();
            if (after >= end) {
                return kCFRunLoopRunTimedOut;
            }
            // After callouts, next may be stale, so the dates are read again before any sleep.
            if (due.empty()) {
                std::this_thread::sleep_for(std::chrono::duration<double>(std::min(next, end) - after));
            }
        }
    }

private:
    std::mutex mLock;
    std::vector<CFRunLoopTimerObject*> mTimers;   // each retained
};

}   // namespace MacOS

CFAbsoluteTime CFAbsoluteTimeGetCurrent()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

CFRunLoopRef CFRunLoopGetMain()
{
    // Destroyed with the library (which a host may unload): by then every timer left it.
    static MacOS::CFRunLoopObject loop;
    return &loop;
}

CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef, CFAbsoluteTime fireDate, CFTimeInterval interval,
                                       CFOptionFlags, CFIndex, CFRunLoopTimerCallBack callout,
                                       CFRunLoopTimerContext* context)
{
    if (callout == nullptr) {
        return nullptr;
    }
    // Without a context the zeroed copy gives the callout a null info and no retain or release
    // call.
    CFRunLoopTimerContext copy{};
    if (context != nullptr) {
        copy = *context;
    }
    return new MacOS::CFRunLoopTimerObject(fireDate, interval, callout, copy);
}

void CFRunLoopAddTimer(CFRunLoopRef loop, CFRunLoopTimerRef timer, CFRunLoopMode)
{
    if (loop != nullptr && timer != nullptr) {
        loop->add(timer);
    }
}

void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer)
{
    // The exchange lets one caller through, so a repeated or concurrent call cannot remove the
    // timer twice.
    if (timer == nullptr || !timer->mValid.exchange(false)) {
        return;
    }
    // The timer's loop is the main loop, the only one there is.
    CFRunLoopGetMain()->remove(timer);
}

Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer)
{
    return timer != nullptr && timer->mValid;
}

SInt32 CFRunLoopRunInMode(CFRunLoopMode, CFTimeInterval seconds, Boolean)
{
    return CFRunLoopGetMain()->run(seconds);
}
