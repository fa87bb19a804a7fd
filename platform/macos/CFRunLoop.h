// The main run loop and its timers: what a host's main thread runs and the code schedules on.
#pragma once

#include "CFBase.h"
#include "CFString.h"

#include <atomic>

namespace MacOS {
class CFRunLoopObject;
class CFRunLoopTimerObject;
}   // namespace MacOS

typedef MacOS::CFRunLoopObject* CFRunLoopRef;
typedef MacOS::CFRunLoopTimerObject* CFRunLoopTimerRef;
typedef double CFTimeInterval;   // seconds
typedef double CFAbsoluteTime;   // seconds
typedef CFStringRef CFRunLoopMode;
typedef unsigned long CFOptionFlags;

// Modes are accepted and not told apart: every timer fires whenever the loop runs.
#define kCFRunLoopDefaultMode CFSTR("kCFRunLoopDefaultMode")
#define kCFRunLoopCommonModes CFSTR("kCFRunLoopCommonModes")

enum : SInt32
{
    kCFRunLoopRunFinished = 1,   // no timer was scheduled
    kCFRunLoopRunTimedOut = 3,
};

struct CFRunLoopTimerContext
{
    CFIndex version;
    void* info;
    const void* (*retain)(const void* info);
    void (*release)(const void* info);
    CFStringRef (*copyDescription)(const void* info);
};

typedef void (*CFRunLoopTimerCallBack)(CFRunLoopTimerRef timer, void* info);

namespace MacOS {

class CFRunLoopTimerObject : public CFObject
{
public:
    CFRunLoopTimerObject(CFAbsoluteTime fireDate, CFTimeInterval interval, CFRunLoopTimerCallBack callout,
                         const CFRunLoopTimerContext& context)
        : CFObject(kCFRunLoopTimerKind), mFireDate(fireDate), mInterval(interval), mCallout(callout),
          mContext(context)
    {
        if (mContext.retain != nullptr && mContext.info != nullptr) {
            mContext.info = const_cast<void*>(mContext.retain(mContext.info));
        }
    }
    ~CFRunLoopTimerObject() override
    {
        if (mContext.release != nullptr && mContext.info != nullptr) {
            mContext.release(mContext.info);
        }
    }

    CFAbsoluteTime mFireDate;   // guarded by the loop's lock while added
    const CFTimeInterval mInterval;
    const CFRunLoopTimerCallBack mCallout;
    CFRunLoopTimerContext mContext;
    std::atomic<bool> mValid{true};
    CFRunLoopObject* mLoop = nullptr;   // guarded by the loop's lock
};

}   // namespace MacOS

// Seconds on a steady clock (the platform counts from 2001 on the wall clock; only differences
// between readings matter to the code).
CFAbsoluteTime CFAbsoluteTimeGetCurrent();

// The one run loop the host's main thread runs. Timers may be added and invalidated on any
// thread; they fire on the thread that runs the loop.
CFRunLoopRef CFRunLoopGetMain();

// A timer that first fires at fireDate, then every interval seconds (once when interval is 0 or
// less). The caller owns the returned reference; a loop keeps its own while the timer is added.
// The context's info is handed to the callout (retained with its retain call when given).
CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef allocator, CFAbsoluteTime fireDate,
                                       CFTimeInterval interval, CFOptionFlags flags, CFIndex order,
                                       CFRunLoopTimerCallBack callout, CFRunLoopTimerContext* context);
void CFRunLoopAddTimer(CFRunLoopRef loop, CFRunLoopTimerRef timer, CFRunLoopMode mode);
// The timer never fires again and leaves its loop; safe from inside its own callout.
void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer);
Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer);

// Runs the main loop for about seconds: sleeps until the next timer is due and fires the due
// ones, each at most once per pass (a late timer fires once, not once per missed period).
// kCFRunLoopRunFinished at once when no timer is scheduled, else kCFRunLoopRunTimedOut.
SInt32 CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds, Boolean returnAfterSourceHandled);
