// The bundle's editor event loop, ticked by the host's periodic hooks.
#pragma once

#include "IEventLoop.h"

#include <thread>
#include <vector>

namespace Tarsis {

// While an editor is open this is the current event loop of the bundle: the idle list and the
// toolkit's timer list install their timers here, whatever format opened the editor. On Linux a
// host's periodic hook ticks it: a VST 2 host's editor-idle call (every few milliseconds while
// the window is shown) and the 25 ms timer a VST 3 view registers with its host's run loop. Each
// tick fires the timers whose period has passed, once each (a host that stalled gets one tick,
// not a burst), after handing pending window events to the event pump. One loop for every
// format keeps a timer from being stranded on a hook that stopped (a host that shows a VST 3 and
// a VST 2 editor of the same bundle).
//
// Threads: a host may call the editor from a GUI thread that is not the process's main thread.
// The thread that opened the editor last (setUIThread) is the UI thread: ticks from any other
// thread do nothing. installTimer and removeTimer run on the UI thread, from timer callbacks or
// from the editor's open and close.
class CEditorIdleEventLoop : public Core::IEventLoop
{
public:
    using Pump = void (*)(void* userData);

    CEditorIdleEventLoop() = default;

    CEditorIdleEventLoop(const CEditorIdleEventLoop&) = delete;
    CEditorIdleEventLoop& operator=(const CEditorIdleEventLoop&) = delete;

    // The bundle's one, made on first use and freed when the library is unloaded with no timer
    // left on it.
    static CEditorIdleEventLoop& bundleLoop();

    TimerId installTimer(uint32_t periodMs, TimerProc proc, void* userData) override;
    void removeTimer(TimerId id) override;

    // A tick at the clock's present time.
    void idle();
    // The same at nowMs (a monotonic millisecond reading); returns the number of timer calls.
    int idleAt(uint64_t nowMs);

    // Called first in every idle call, to handle the window's events; null for none.
    void setEventPump(Pump pump, void* userData);
    // The thread the editor was opened on; the calling thread by default.
    void setUIThread(std::thread::id thread = std::this_thread::get_id()) { mUIThread = thread; }
    bool isUIThread() const;

    int getTimerCount() const { return static_cast<int>(mTimers.size()); }
    bool hasTimer(TimerId id) const;

private:
    struct Timer
    {
        TimerId id;
        uint32_t periodMs;
        uint64_t dueMs;   // ~0 until the first idle call after installation sets it
        TimerProc proc;
        void* userData;
    };

    static uint64_t nowMs();

    std::vector<Timer> mTimers;
    TimerId mNextId = 1;
    Pump mPump = nullptr;
    void* mPumpData = nullptr;
    std::thread::id mUIThread{};
};

}   // namespace Tarsis
