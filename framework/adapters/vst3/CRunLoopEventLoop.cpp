// CRunLoopEventLoop: timers registered with the first offered host run loop.
#include "CRunLoopEventLoop.h"

#include "CRunLoopTimerHandler.h"

#include <algorithm>

using namespace Steinberg;

namespace Tarsis {

CRunLoopEventLoop::~CRunLoopEventLoop()
{
    if (Linux::IRunLoop* active = getActiveRunLoop()) {
        unregisterAll(active);
    }
    for (CRunLoopTimerHandler* timer : mTimers) {
        timer->cancel();
        timer->release();
    }
    for (Linux::IRunLoop* runLoop : mRunLoops) {
        runLoop->release();
    }
}

CRunLoopEventLoop& CRunLoopEventLoop::bundleLoop()
{
    // Never destroyed: the idle list and the toolkit's timer list are globals that remove their
    // timers from it during their own destruction, whatever the order.
    static CRunLoopEventLoop* loop = new CRunLoopEventLoop;
    return *loop;
}

Linux::IRunLoop* CRunLoopEventLoop::getActiveRunLoop() const
{
    return mRunLoops.empty() ? nullptr : mRunLoops.front();
}

Core::IEventLoop::TimerId CRunLoopEventLoop::installTimer(uint32_t periodMs, TimerProc proc, void* userData)
{
    if (proc == nullptr) {
        return 0;
    }
    const TimerId id = mNextId++;
    auto* timer = new CRunLoopTimerHandler(id, std::max<uint32_t>(periodMs, 1), proc, userData);
    mTimers.push_back(timer);
    if (Linux::IRunLoop* active = getActiveRunLoop()) {
        active->registerTimer(timer, timer->getPeriodMs());
    }
    return id;
}

void CRunLoopEventLoop::removeTimer(TimerId id)
{
    auto it = std::find_if(mTimers.begin(), mTimers.end(),
                           [id](const CRunLoopTimerHandler* timer) { return timer->getId() == id; });
    if (it == mTimers.end()) {
        return;
    }
    CRunLoopTimerHandler* timer = *it;
    mTimers.erase(it);
    timer->cancel();
    if (Linux::IRunLoop* active = getActiveRunLoop()) {
        active->unregisterTimer(timer);
    }
    timer->release();
}

void CRunLoopEventLoop::addRunLoop(Linux::IRunLoop* runLoop)
{
    if (runLoop == nullptr) {
        return;
    }
    runLoop->addRef();
    mRunLoops.push_back(runLoop);
    if (mRunLoops.size() == 1) {
        registerAll(runLoop);
    }
}

void CRunLoopEventLoop::removeRunLoop(Linux::IRunLoop* runLoop)
{
    auto it = std::find(mRunLoops.begin(), mRunLoops.end(), runLoop);
    if (runLoop == nullptr || it == mRunLoops.end()) {
        return;
    }
    const bool wasActive = it == mRunLoops.begin();
    if (wasActive) {
        unregisterAll(runLoop);
    }
    mRunLoops.erase(it);
    // The same host loop may still be offered by another view; registering again is then a
    // move onto the same loop.
    if (wasActive && !mRunLoops.empty()) {
        registerAll(mRunLoops.front());
    }
    runLoop->release();
}

void CRunLoopEventLoop::registerAll(Linux::IRunLoop* runLoop)
{
    for (CRunLoopTimerHandler* timer : mTimers) {
        runLoop->registerTimer(timer, timer->getPeriodMs());
    }
}

void CRunLoopEventLoop::unregisterAll(Linux::IRunLoop* runLoop)
{
    for (CRunLoopTimerHandler* timer : mTimers) {
        runLoop->unregisterTimer(timer);
    }
}

}   // namespace Tarsis
