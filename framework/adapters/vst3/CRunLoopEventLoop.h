// Timers on the run loops Linux VST 3 hosts lend to editor views.
#pragma once

#include "IEventLoop.h"
#include "Vst3RunLoop.h"

#include <vector>

namespace Tarsis {

class CRunLoopTimerHandler;

// The bundle's event loop while a VST 3 editor is open: the idle list's 25 ms timer and the
// toolkit's timer list install here. Every open view offers the run loop its host gave it; the
// timers sit on the first one offered and move to the next when that view closes. With no run
// loop offered the timers wait (installed, but not called) until one is. All on the host's main
// thread.
class CRunLoopEventLoop : public Core::IEventLoop
{
public:
    CRunLoopEventLoop() = default;
    // Unregisters every timer and releases every run loop.
    ~CRunLoopEventLoop() override;

    CRunLoopEventLoop(const CRunLoopEventLoop&) = delete;
    CRunLoopEventLoop& operator=(const CRunLoopEventLoop&) = delete;

    // The bundle's one, made on first use.
    static CRunLoopEventLoop& bundleLoop();

    TimerId installTimer(uint32_t periodMs, TimerProc proc, void* userData) override;
    void removeTimer(TimerId id) override;

    // One call per view, with a reference kept until removeRunLoop; several views may offer the
    // same host loop. Ignores null.
    void addRunLoop(Steinberg::Linux::IRunLoop* runLoop);
    // Takes back one offer of runLoop; when it carried the timers they move to the next loop.
    void removeRunLoop(Steinberg::Linux::IRunLoop* runLoop);

    // The loop that carries the timers; null when none is offered.
    Steinberg::Linux::IRunLoop* getActiveRunLoop() const;
    int getRunLoopCount() const { return static_cast<int>(mRunLoops.size()); }
    int getTimerCount() const { return static_cast<int>(mTimers.size()); }

private:
    void registerAll(Steinberg::Linux::IRunLoop* runLoop);
    void unregisterAll(Steinberg::Linux::IRunLoop* runLoop);

    std::vector<Steinberg::Linux::IRunLoop*> mRunLoops;   // referenced; front carries the timers
    std::vector<CRunLoopTimerHandler*> mTimers;           // referenced
    TimerId mNextId = 1;
};

}   // namespace Tarsis
