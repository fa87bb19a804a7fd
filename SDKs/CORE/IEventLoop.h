// The one platform seam for periodic callbacks on the UI loop.
#pragma once

#include <cstdint>

namespace Core {

// A backend delivers repeating timers on the thread that runs the user interface: the host's
// run loop (VST 3), the editor idle call (VST 2), or a manual loop in tests. Every method runs
// on that thread. A callback may install and remove timers, its own included; once
// removeTimer() returned, that timer's callback is not called again.
class IEventLoop
{
public:
    using TimerProc = void (*)(void* userData);
    using TimerId = uint64_t;   // 0 means no timer

    virtual ~IEventLoop() = default;

    // First call after periodMs, then every periodMs. Returns 0 when no timer can be made.
    virtual TimerId installTimer(uint32_t periodMs, TimerProc proc, void* userData) = 0;
    virtual void removeTimer(TimerId id) = 0;
};

// A timer installed through the current loop; remembers its loop so that it is removed from
// the same one even if the current loop has changed since.
struct EventLoopTimer
{
    IEventLoop* loop = nullptr;
    IEventLoop::TimerId id = 0;

    bool isInstalled() const { return loop != nullptr && id != 0; }
};

// The loop that new timers go to; null until a backend is set. UI thread.
IEventLoop* getCurrentEventLoop();
void setCurrentEventLoop(IEventLoop* loop);

// Installs on the current loop; an empty timer when there is none or it refused.
EventLoopTimer installEventLoopTimer(uint32_t periodMs, IEventLoop::TimerProc proc, void* userData);

// Removes from the loop it was installed on and empties the handle; an empty one is ignored.
void removeEventLoopTimer(EventLoopTimer& timer);

}   // namespace Core
