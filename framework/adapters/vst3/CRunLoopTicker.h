// The bundle's editor tick on the run loops Linux VST 3 hosts lend to editor views.
#pragma once

#include "Vst3RunLoop.h"

#include <cstdint>
#include <vector>

namespace Tarsis {

class CRunLoopTimerHandler;

// One idle list per bundle, one run loop per view: every open view offers the run loop its host
// gave it, and one 25 ms timer, registered on the first loop offered, ticks the bundle's editor
// event loop (CEditorIdleEventLoop: the idle list and the toolkit's timers). When that view
// closes the timer moves to the next offered loop; with none left it is unregistered. Host's main
// thread.
class CRunLoopTicker
{
public:
    static constexpr uint32_t kTickMs = 25;

    // tick: what the timer calls; null ticks the bundle's editor event loop.
    explicit CRunLoopTicker(void (*tick)(void* userData) = nullptr, void* userData = nullptr);
    // Unregisters the timer and releases every run loop.
    ~CRunLoopTicker();

    CRunLoopTicker(const CRunLoopTicker&) = delete;
    CRunLoopTicker& operator=(const CRunLoopTicker&) = delete;

    // The bundle's one, made on first use and freed when the library is unloaded with no run loop
    // offered.
    static CRunLoopTicker& bundleTicker();

    // One call per view, with a reference kept until removeRunLoop; several views may offer the
    // same host loop. Ignores null.
    void addRunLoop(Steinberg::Linux::IRunLoop* runLoop);
    // Takes back one offer of runLoop; when it carried the timer, the timer moves to the next loop.
    void removeRunLoop(Steinberg::Linux::IRunLoop* runLoop);

    // The loop that carries the timer; null when none is offered.
    Steinberg::Linux::IRunLoop* getActiveRunLoop() const;
    int getRunLoopCount() const { return static_cast<int>(mRunLoops.size()); }

private:
    static void tickBundleLoop(void* userData);

    std::vector<Steinberg::Linux::IRunLoop*> mRunLoops;   // referenced; front carries the timer
    CRunLoopTimerHandler* mTimer;                         // referenced
};

}   // namespace Tarsis
