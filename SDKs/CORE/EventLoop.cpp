// The current event loop and the timer helpers over it.
#include "IEventLoop.h"

#include <atomic>

namespace Core {

namespace {

// Holds the process's current loop in one atomic pointer; installing goes through whichever loop
// is set at that moment, while removal uses the loop kept in the handle.
std::atomic<IEventLoop*> gCurrentEventLoop{nullptr};

}   // namespace

IEventLoop* getCurrentEventLoop()
{
    return gCurrentEventLoop.load();
}

void setCurrentEventLoop(IEventLoop* loop)
{
    gCurrentEventLoop.store(loop);
}

EventLoopTimer installEventLoopTimer(uint32_t periodMs, IEventLoop::TimerProc proc, void* userData)
{
    EventLoopTimer timer;
    IEventLoop* loop = getCurrentEventLoop();
    if (!loop || !proc) {
        return timer;
    }
    timer.id = loop->installTimer(periodMs, proc, userData);
    if (timer.id != 0) {
        timer.loop = loop;
    }
    return timer;
}

void removeEventLoopTimer(EventLoopTimer& timer)
{
    if (timer.isInstalled()) {
        timer.loop->removeTimer(timer.id);
    }
    // Emptying the handle makes a second removal do nothing, so an id the loop has since reused is
    // not removed.
    timer = EventLoopTimer{};
}

}   // namespace Core
