// CHostPlugFrame: resize requests and a small poll-based run loop.
#include "CHostPlugFrame.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

namespace TarsisTestHost {

namespace {

// Plays the host window's side of a plug-in view: it records resize requests and keeps lists of
// timers and descriptor handlers to call back. Registration adds an entry and takes a reference,
// and unregistration or the destructor gives that reference back. runFor waits in poll and fires
// timers by their due times, while fireTimers ignores the clock. Both collect the timers first and
// look each one up again before calling it, since a callback may change the list. Times are
// milliseconds of a steady clock, so setting the system time does not move a due time.
uint64_t nowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}   // namespace

CHostPlugFrame::~CHostPlugFrame()
{
    for (const Timer& timer : mTimers) {
        timer.handler->release();
    }
    for (const Handler& handler : mHandlers) {
        handler.handler->release();
    }
}

tresult PLUGIN_API CHostPlugFrame::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr) {
        return kInvalidArgument;
    }
    if (answerInterface<IPlugFrame>(iid, this, obj)) {
        return kResultOk;
    }
    // With mAnswersRunLoop off, a request for the run loop ends in kNoInterface.
    if (mAnswersRunLoop && answerInterface<Linux::IRunLoop>(iid, this, obj)) {
        return kResultOk;
    }
    // Both bases derive from FUnknown, so the cast has to name one; using the same one each time
    // gives equal pointers for repeated queries.
    if (iidEqual(iid, FUnknown::iid.bytes)) {
        addRef();
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API CHostPlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr) {
        return kInvalidArgument;
    }
    // Recorded before the answer is looked at, so refused requests count as well.
    ++mResizeCount;
    mLastResize = *newSize;
    if (mResizeAnswer == kResultTrue && mResizeCallsOnSize) {
        view->onSize(newSize);
    }
    return mResizeAnswer;
}

tresult PLUGIN_API CHostPlugFrame::registerEventHandler(Linux::IEventHandler* handler,
                                                        Linux::FileDescriptor fd)
{
    if (handler == nullptr || fd < 0) {
        return kInvalidArgument;
    }
    handler->addRef();
    mHandlers.push_back({handler, fd});
    return kResultTrue;
}

tresult PLUGIN_API CHostPlugFrame::unregisterEventHandler(Linux::IEventHandler* handler)
{
    // Finds the first entry only: a handler registered for two descriptors needs two calls, each
    // giving back one reference.
    auto it = std::find_if(mHandlers.begin(), mHandlers.end(),
                           [handler](const Handler& entry) { return entry.handler == handler; });
    if (it == mHandlers.end()) {
        return kInvalidArgument;
    }
    mHandlers.erase(it);
    handler->release();
    return kResultTrue;
}

bool CHostPlugFrame::isTimerRegistered(Linux::ITimerHandler* handler) const
{
    // Zero can mean "not registered" because registerTimer refuses a period of 0.
    return getTimerPeriod(handler) != 0;
}

tresult PLUGIN_API CHostPlugFrame::registerTimer(Linux::ITimerHandler* handler,
                                                 Linux::TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0) {
        return kInvalidArgument;
    }
    handler->addRef();
    // The first call is due one full period from now: registered at 1000 with a period of 20, it
    // is due at 1020.
    mTimers.push_back({handler, milliseconds, nowMs() + milliseconds});
    return kResultTrue;
}

tresult PLUGIN_API CHostPlugFrame::unregisterTimer(Linux::ITimerHandler* handler)
{
    auto it = std::find_if(mTimers.begin(), mTimers.end(),
                           [handler](const Timer& entry) { return entry.handler == handler; });
    if (it == mTimers.end()) {
        return kInvalidArgument;
    }
    // The entry goes before the release, which may drop the last reference, so the list never
    // holds a pointer to a destroyed handler.
    mTimers.erase(it);
    handler->release();
    return kResultTrue;
}

uint64_t CHostPlugFrame::getTimerPeriod(Linux::ITimerHandler* handler) const
{
    for (const Timer& timer : mTimers) {
        if (timer.handler == handler) {
            return timer.periodMs;
        }
    }
    return 0;
}

int CHostPlugFrame::fireTimers()
{
    // A handler may unregister itself or others while it runs: fire from a snapshot, skipping
    // handlers gone in the meantime, and keep each alive across its call.
    std::vector<Linux::ITimerHandler*> handlers;
    for (const Timer& timer : mTimers) {
        handlers.push_back(timer.handler);
    }
    int calls = 0;
    for (Linux::ITimerHandler* handler : handlers) {
        if (!isTimerRegistered(handler)) {
            continue;
        }
        handler->addRef();
        handler->onTimer();
        handler->release();
        ++calls;
    }
    return calls;
}

int CHostPlugFrame::runFor(uint32_t milliseconds)
{
    const uint64_t end = nowMs() + milliseconds;
    int calls = 0;
    for (;;) {
        const uint64_t now = nowMs();
        if (now >= end) {
            break;
        }
        // Sleep until the earliest due time, but not past the end: at 100 with end 150 and timers
        // due at 120 and 180, wake is 120 and the timeout 20.
        uint64_t wake = end;
        for (const Timer& timer : mTimers) {
            wake = std::min(wake, timer.dueMs);
        }
        std::vector<pollfd> fds;
        for (const Handler& handler : mHandlers) {
            fds.push_back({handler.fd, POLLIN, 0});
        }
        // An overdue timer gives a timeout of 0; subtracting without the test would wrap around,
        // as both values are unsigned.
        const int timeout = wake > now ? static_cast<int>(wake - now) : 0;
        if (::poll(fds.data(), fds.size(), timeout) > 0) {
            for (const pollfd& entry : fds) {
                if ((entry.revents & POLLIN) == 0) {
                    continue;
                }
                // Walks a copy, as onFDIsSet may change the list. The copy is made anew for each
                // readable descriptor, so a handler removed by an earlier callback is not called.
                for (const Handler& handler : std::vector<Handler>(mHandlers)) {
                    if (handler.fd == entry.fd) {
                        handler.handler->addRef();
                        handler.handler->onFDIsSet(entry.fd);
                        handler.handler->release();
                        break;
                    }
                }
            }
        }
        const uint64_t after = nowMs();
        std::vector<Linux::ITimerHandler*> due;
        for (Timer& timer : mTimers) {
            if (timer.dueMs <= after) {
                // The next time counts from now, not from the missed one, so a late loop makes one
                // call instead of several: due at 100 with period 10 and seen at 135, the next is
                // 145.
                timer.dueMs = after + timer.periodMs;
                due.push_back(timer.handler);
            }
        }
        for (Linux::ITimerHandler* handler : due) {
            if (!isTimerRegistered(handler)) {
                continue;
            }
            handler->addRef();
            handler->onTimer();
            handler->release();
            ++calls;
        }
    }
    return calls;
}

}   // namespace TarsisTestHost
